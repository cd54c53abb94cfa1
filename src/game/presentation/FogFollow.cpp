/*
 * Binds the fog's target and two offsets to content names.
 */
#include "game/presentation/FogFollow.h"

#include "platform/content/FieldReader.h"

void FogFollow::Reflect(Platform::FieldReader& f) { f("target", target)("yOffset", yOffset)("zOffset", zOffset); }
