/*
 * Binds the segment marker's four fields to content keys, so a prefab can fill them.
 */
#include "game/data/PlatformDetection.h"

#include "platform/content/FieldReader.h"

void PlatformDetection::Reflect(Platform::FieldReader& f) {
  f("platformCategory", platformCategory)("platformType", platformType)(
      "targetHelicopterHeight", targetHelicopterHeight)("stoppingPoint", stoppingPoint);
}
