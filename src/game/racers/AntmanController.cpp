#include "game/racers/AntmanController.h"

namespace TX::Structure {

// The enemy is left to itself; the hero buttons are usable again at once.
void AntmanController::EnemyDetected(float /*speedMultiplier*/, DragEnemy& /*enemy*/) { ReenableUserActivity(); }

}  // namespace TX::Structure
