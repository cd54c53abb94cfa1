/*
 * Loads the reference to the effect that follows the object's active state.
 */
#include "game/level/SuperHeroBombHandler.h"

#include "platform/content/FieldReader.h"

void SuperHeroBombHandler::Reflect(Platform::FieldReader& f) { f("particleSystem", particleSystem); }
