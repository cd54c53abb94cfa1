// Registers the level components that content can name (LevelMakerHelper, LevelHelper)
// under their type names. Call once at start-up, before content is loaded.
#pragma once

void RegisterLevelComponents();
