/*
 * Swaps the player's shared running sound for the glider clip while an animator state marked
 * BatmanGlide is active, and on leaving it puts back the running clip of the form the player then
 * has.
 */
#include "game/racers/SuperHeroesStateMachineBehaviour.h"

#include "game/presentation/SoundDirector.h"
#include "game/racers/SuperHeroController.h"
#include "platform/animation/Animator.h"
#include "platform/content/FieldReader.h"

namespace TX::Structure {

bool IsPlayersModel(const Platform::Animator& animator) {
  // The controller may sit on the animator's object or above it; with none found the answer is
  // false, so the model stays silent.
  auto* racer = animator.GetComponentInParent<SuperHeroController>();
  return racer && racer->isPlayer;
}

void PlayCurrentFormRunningSound(SoundDirector& soundDirector) {
  SuperHeroController* player = SuperHeroController::PlayerController;
  Platform::AudioSource* running = soundDirector.superHeroRunningAudioSource.Get();
  if (!player || !running) return;
  int index = player->GetSuperHeroIndex();
  // An index outside the sound table keeps the clip already set, and that one is played.
  if (index >= 0 && index < static_cast<int>(soundDirector.superHeroSoundDatas.size()))
    running->SetClip(soundDirector.superHeroSoundDatas[static_cast<std::size_t>(index)].runningAudioClip);
  running->Play();
}

void SuperHeroesStateMachineBehaviour::Reflect(Platform::FieldReader& f) {
  f("animationStates", animationStates)("isPlayer", isPlayer);
}

void SuperHeroesStateMachineBehaviour::OnStateEnter(Platform::Animator& animator, const Platform::AnimatorStateInfo&,
                                                    int) {
  // Overwrites any value loaded through Reflect; OnStateExit relies on this result and on the
  // director stored next, so enter must run first.
  isPlayer = IsPlayersModel(animator);
  soundDirector = SoundDirector::Instance;
  if (!isPlayer || animationStates != AnimationStates::BatmanGlide || !soundDirector) return;
  if (Platform::AudioSource* running = soundDirector->superHeroRunningAudioSource.Get()) {
    running->SetClip(soundDirector->batmanGliderAudioClip);
    running->Play();
  }
}

void SuperHeroesStateMachineBehaviour::OnStateExit(Platform::Animator&, const Platform::AnimatorStateInfo&, int) {
  if (!isPlayer || animationStates != AnimationStates::BatmanGlide || !soundDirector) return;
  PlayCurrentFormRunningSound(*soundDirector);
}

}  // namespace TX::Structure
