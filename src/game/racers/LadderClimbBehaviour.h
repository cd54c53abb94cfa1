// On the ladder-climbing state: the model's animated rise is handed to the racer's climb
// through the float "yValue"; leaving the state puts the model back at its racer's origin.
#pragma once

#include "platform/animation/AnimatorStateHandler.h"

namespace TX::Structure {

class LadderClimbBehaviour : public Platform::AnimatorStateHandler {
 public:
  void OnStateUpdate(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
};

}  // namespace TX::Structure
