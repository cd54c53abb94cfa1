#include "game/racers/GreenLanternController.h"

namespace TX::Structure {

// The enemy is left to itself; the hero buttons are usable again at once.
void GreenLanternController::EnemyDetected(float /*speedMultiplier*/, DragEnemy& /*enemy*/) { ReenableUserActivity(); }

}  // namespace TX::Structure
