/*
 * Gives the layer numbers from the header their content names; Water gets none here, as the header
 * lists it as an engine default.
 */
#include "game/data/GameLayers.h"

#include "platform/core/Layers.h"

namespace GameLayers {

void Register() {
  Platform::Layers::SetName(LowGround, "LowGround");
  Platform::Layers::SetName(Ground, "Ground");
  Platform::Layers::SetName(Platform, "Platform");
  Platform::Layers::SetName(Racer, "Racer");
  Platform::Layers::SetName(Fall, "Fall");
  Platform::Layers::SetName(IcePatch, "IcePatch");
  Platform::Layers::SetName(Obstacle, "Obstacle");
}

}  // namespace GameLayers
