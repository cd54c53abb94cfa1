// On Ironman's strike: entering it rushes the racer (speed 27, back to 12 after 0.5 s);
// leaving it clears the pending speed reset trigger.
#pragma once

#include "platform/animation/AnimatorStateHandler.h"

namespace TX::Structure {

class IronmanHitBehaviour : public Platform::AnimatorStateHandler {
 public:
  void OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
  void OnStateExit(Platform::Animator& animator, const Platform::AnimatorStateInfo& state, int layer) override;
};

}  // namespace TX::Structure
