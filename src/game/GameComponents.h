// Registers every component type and physics layer the game's content can name: the engine's
// own components and each game subsystem's. Call before loading content; calling again does
// nothing.
#pragma once

void RegisterGameComponents();
