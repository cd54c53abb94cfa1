// A henchman on the course. A hero form that meets it calls GotHitByPlayer with its own
// reaction trigger and a delay scaled by its speed: after the delay the henchman shows the
// stunned stars and plays the reaction, 1.5 s later its body goes, 1 s after that all of it.
// The forms read its nodes for their ropes, web lines and pulls.
#pragma once

#include <string>
#include <string_view>

#include "platform/animation/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

class SoundDirector;

class DragEnemy : public Platform::Behaviour {
 public:
  static constexpr float kStarsOffAfterStart = 0.5f;
  static constexpr float kBodyOffAfterHit = 1.5f;
  static constexpr float kGoneAfterBody = 1.0f;

  Platform::Ref<Platform::Transform> enemy;  // the henchman's body
  Platform::Ref<Platform::Transform> enemyEndPoint;
  Platform::Ref<Platform::Transform> rightLineCube;
  Platform::Ref<Platform::Transform> leftLineCube;
  Platform::Ref<Platform::Animator> anim;
  Platform::Ref<Platform::GameObject> stunnedStars;
  Platform::Ref<SoundDirector> soundDirector;

  void GotHitByPlayer(float delay, std::string triggerName, bool isPlayer);

  std::string_view TypeName() const override { return "DragEnemy"; }
  void Reflect(Platform::FieldReader& f) override;
  void Start() override;

 private:
  Platform::Routine HideStars();
  Platform::Routine Hit(float delay, std::string triggerName, bool isPlayer);
};
