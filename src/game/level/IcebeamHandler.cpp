/*
 * Reads the beam's line and the three points that its per-frame update works with.
 */
#include "game/level/IcebeamHandler.h"

#include "platform/content/FieldReader.h"

void IcebeamHandler::Reflect(Platform::FieldReader& f) {
  f("lineRenderer", lineRenderer)("startPoint", startPoint)("endPoint", endPoint)("rayDefaultMovement",
                                                                                  rayDefaultMovement);
}
