/*
 * Ties a racer's swimming animation to a second animator beside it and, for the player's model, to
 * the shared running sound. Exit relies on the isPlayer and soundDirector values that entry
 * stored.
 */
#include "game/racers/AquaManRidingBehaviour.h"

#include "game/presentation/SoundDirector.h"
#include "game/racers/SuperHeroesStateMachineBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

void AquaManRidingBehaviour::Reflect(Platform::FieldReader& f) { f("isPlayer", isPlayer); }

void AquaManRidingBehaviour::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&, int) {
  isPlayer = IsPlayersModel(animator);
  soundDirector = SoundDirector::Instance;
  if (Platform::Transform* parent = animator.transform().parent()) {
    for (int i = 0; i < parent->childCount(); ++i) {
      Platform::Transform* child = parent->GetChild(i);
      // The first match ends the search, even when that child has no Animator to play.
      if (child->gameObject().name().find("Shark") == std::string::npos) continue;
      if (auto* dolphin = child->GetComponent<Platform::Animator>()) dolphin->Play(kDolphinState, 0, 0);
      break;
    }
  }
  // Computer racers stop here, so their swimming does not replace the clip on the running source
  // that serves the player.
  if (!isPlayer || !soundDirector) return;
  if (Platform::AudioSource* running = soundDirector->superHeroRunningAudioSource.Get()) {
    running->SetClip(soundDirector->sharkSwimming);
    running->Play();
  }
}

void AquaManRidingBehaviour::OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo&, int) {
  if (isPlayer && soundDirector) PlayCurrentFormRunningSound(*soundDirector);
}

}  // namespace TX::Structure
