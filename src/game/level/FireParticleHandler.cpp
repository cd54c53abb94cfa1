/*
 * Reads the authored fire effects and the segment kind of the marker components.
 */
#include "game/level/FireParticleHandler.h"

#include "platform/content/FieldReader.h"

void FireParticleHandler::Reflect(Platform::FieldReader& f) { f("fireParticles", fireParticles); }

void EventPlatformDetection::Reflect(Platform::FieldReader& f) { f("platformType", platformType); }
