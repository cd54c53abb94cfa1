/*
 * Binds the climb marker's three transforms and its rise speed to their content field names.
 */
#include "game/presentation/CameraFollower.h"

#include "platform/content/FieldReader.h"

void CameraFollower::Reflect(Platform::FieldReader& f) {
  f("hillClimbCameraTarget", hillClimbCameraTarget)("humanClimbHeight", humanClimbHeight)(
      "playerPositionAfterFall", playerPositionAfterFall)("upSpeed", upSpeed);
}
