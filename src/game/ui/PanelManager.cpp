/*
 * Takes a modal panel through opening and closing, mostly with tweens whose delays are worked out
 * in advance. OpenPanel activates the object, does the work specific to panelType and queues the
 * frame, the items and the late item; ClosePanel shrinks the frame, after which OnClosed hands
 * control to UIManager. On the progression panel two animations run side by side: a tween chain
 * pops the picture, fills it and ends in ShowProgressionButtons, while Update counts the
 * percentage text with timer. isActive ties the calls together: it rejects a repeated open or
 * close and gates Update.
 */
#include "game/ui/PanelManager.h"

#include <algorithm>

#include "game/data/Prefs.h"
#include "game/level/LevelMakerManager.h"
#include "game/level/LevelManager.h"
#include "game/monetization/events/EventsTracker.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/ArrowMultiplier.h"
#include "game/ui/Extensions.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiText.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

using AddOns::Extensions;
using AddOns::Prefs;
using namespace KorvaneMonetization::EventsTracking;

namespace {

// Both conditions must hold: level 3 in stage 3 still counts, level 4 or stage 4 ends the tutorial
// events.
bool InTutorial() { return LevelManager::currentPlayerLevel <= 3 && LevelManager::currentStageId <= 3; }

EventsTracker* Tracker() { return EventsTracker::Instance; }

void Scale(Platform::Component* c, float s) {
  if (c) c->transform().SetLocalScale(Platform::Vector3::One() * s);
}
void Scale(Platform::GameObject* g, float s) {
  if (g) g->transform().SetLocalScale(Platform::Vector3::One() * s);
}
// Turns a missing component into a null transform instead of dereferencing it, so callers can pass
// optional references straight into the pop helpers.
Platform::Transform* T(Platform::Component* c) { return c ? &c->transform() : nullptr; }
Platform::Transform* T(Platform::GameObject* g) { return g ? &g->transform() : nullptr; }

}  // namespace

// The strings are the keys under which content stores these fields, so they must stay in step with
// the data. Fields left out, such as panelRT, timer and isActive, are set at run time.
void PanelManager::Reflect(Platform::FieldReader& f) {
  f("panelType", panelType)("blackFadedBg", blackFadedBg)("mainPanelParent", mainPanelParent)(
      "latePopObjRT", latePopObjRT)("sequentialPopupRTs", sequentialPopupRTs)("superHeroProgression",
                                                                             superHeroProgression)(
      "cashValue", cashValue)("adCashValue", adCashValue)("arrowMultiplier", arrowMultiplier)("OkButton", OkButton)(
      "UnlockButton", UnlockButton)("NoThanksButton", NoThanksButton)("UnlockNowButton", UnlockNowButton)(
      "UnlockedSuperHero1", UnlockedSuperHero1)("UnlockedSuperHero2", UnlockedSuperHero2)(
      "VehiclePercentage", VehiclePercentage)("openTime", openTime)("closeTime", closeTime)("bgFade", bgFade)(
      "popScaleFact", popScaleFact)("sequentialPopupTime", sequentialPopupTime)(
      "sequentialPopupDelay", sequentialPopupDelay)("latePopTime", latePopTime)("openDelay", openDelay)(
      "vehicleFillTimer", vehicleFillTimer);
}

void PanelManager::Awake() {
  transform().SetLocalScale(Platform::Vector3::Zero());
  _haveLatePopObject = static_cast<bool>(latePopObjRT);
  panelRT = gameObject().GetComponent<Platform::RectTransform>();
  isActive = false;
  gameObject().SetActive(false);
}

void PanelManager::OnEnable() {
  uIManager = UIManager::Instance;
  levelMakerManager = LevelMakerManager::instance;
  // Both amounts restart from the level's reward on every enable; without a UIManager the defaults
  // from the class stay.
  if (uIManager) levelcash = adlevelCash = uIManager->levelCompleteReward;
}

// With latePop 0, popTime 0.15 and 4 items the delay is 0.15 x 4 x 3 = 1.8 s; a positive latePop
// of 2 is returned as it is, whatever the item count.
float PanelManager::LatePopDelay(float latePop, float popTime, std::size_t items) {
  return latePop > 0 ? latePop : popTime * static_cast<float>(items) * 3;
}

float PanelManager::LatePopDelay() const { return LatePopDelay(latePopTime, sequentialPopupTime, sequentialPopupRTs.size()); }

void PanelManager::PopItems(const std::vector<Platform::Ref<Platform::RectTransform>>& items,
                            Platform::RectTransform* late, float popScaleFact, float sequentialPopupTime,
                            float sequentialPopupDelay, float openTime, float openDelay, float lateDelay) {
  // With openTime 0.5, openDelay 0 and sequentialPopupDelay 0.1 the items start at 0.5, 0.6 and
  // 0.7 s, so the vector's order is the order of appearance.
  for (std::size_t i = 0; i < items.size(); ++i)
    Extensions::PopUp(T(items[i].Get()), popScaleFact, sequentialPopupTime,
                      openTime + openDelay + sequentialPopupDelay * static_cast<float>(i), false, true);
  if (late) Extensions::PopUp(&late->transform(), popScaleFact, sequentialPopupTime, lateDelay + openDelay, false, true);
}

SuperHeroProgressionStat PanelManager::ProgressionStat() const {
  return CurrentProgressionStat(levelMakerManager.Get());
}

// The index is checked at both ends before GetCurrentLevel is called, so callers can use this with
// no builder or before a level is chosen.
SuperHeroProgressionStat PanelManager::CurrentProgressionStat(const LevelMakerManager* builder) {
  if (!builder || builder->currentLevelIndex < 0 ||
      builder->currentLevelIndex >= static_cast<int>(builder->levelsData.size()))
    return {};
  return builder->GetCurrentLevel().superHeroProgressionStat;
}

void PanelManager::OpenPanel() {
  if (isActive) return;
  // Active first, so that the reward taken when the panel is enabled is what it shows.
  gameObject().SetActive(true);
  if (panelType == PanelType::LevelComplete) {
    if (cashValue) cashValue->SetText(std::to_string(Prefs::UserCash()));
    if (adCashValue) adCashValue->SetText(std::to_string(adlevelCash));
    if (InTutorial() && Tracker())
      Tracker()->TrackTutorialStepStatus(TutorialStepType::levelCompletePanelShown, LevelManager::currentStageId,
                                         Prefs::UserLev() - 1);
  }
  if (panelType == PanelType::LevelFail) {
    // Clearing isInitialized on the player and on each AI racer is how this panel halts the race;
    // null entries in the AI list are skipped.
    if (auto* player = TX::Structure::SuperHeroController::PlayerController) player->isInitialized = false;
    if (auto* ai = TX::Structure::EnemyAIManager::instance)
      for (auto& racer : ai->EnemyAiControllers)
        if (racer) racer->isInitialized = false;
  }
  // The root was shrunk to zero in Awake and by the last OnClosed, so it must be back at full size
  // or the frame popping inside it would stay invisible.
  transform().SetLocalScale(Platform::Vector3::One());
  if (blackFadedBg) blackFadedBg->gameObject().SetActive(true);
  Scale(mainPanelParent.Get(), 0);
  if (blackFadedBg) Extensions::DOFade(*blackFadedBg, bgFade, openTime).SetDelay(openDelay + sequentialPopupDelay);
  // The fail panel's frame appears at full size at once; the other kinds pop it from zero after
  // openDelay.
  if (panelType == PanelType::LevelFail) Scale(mainPanelParent.Get(), 1);
  else Extensions::PopUp(T(mainPanelParent.Get()), popScaleFact, openTime, openDelay, false, true);
  PopItems(sequentialPopupRTs, latePopObjRT.Get(), popScaleFact, sequentialPopupTime, sequentialPopupDelay, openTime,
           openDelay, LatePopDelay());
  if (panelType == PanelType::SuperHeroProgression) OpenProgression();
  // Set only after OpenProgression has reset timer and the finished flag, so Update starts its
  // count from a fresh state.
  isActive = true;
  if (panelType == PanelType::LevelComplete && arrowMultiplier) arrowMultiplier->RotateArrow();
}

void PanelManager::OpenProgression() {
  if (InTutorial() && Tracker())
    Tracker()->TrackTutorialStepStatus(TutorialStepType::progressionPanelShown, Prefs::CurrentLevelIndexPlaying(),
                                       Prefs::UserLev() - 1);
  // All four buttons start at zero scale; ShowProgressionButtons later pops those that suit the
  // final percentage.
  for (Platform::GameObject* b : {UnlockButton.Get(), NoThanksButton.Get(), OkButton.Get(), UnlockNowButton.Get()})
    Scale(b, 0);
  SuperHeroProgressionStat stat = ProgressionStat();
  float x = stat.superHeroProgression.x, y = stat.superHeroProgression.y;
  // As an unsigned index a negative hero type becomes a huge number, so the single size check
  // below rejects it too.
  auto type = static_cast<std::size_t>(stat.superHeroType);
  if (UnlockedSuperHero1) {
    if (uIManager && type < uIManager->superHeroProgressionIcons.size())
      UnlockedSuperHero1->SetSprite(uIManager->superHeroProgressionIcons[type]);
    // Percentages become fill fractions from 0 to 1: with x = 30 and y = 65 the picture starts at
    // 0.3 and the tween below takes it to 0.65.
    UnlockedSuperHero1->SetFillAmount(std::clamp(x / 100, 0.0f, 1.0f));
  }
  if (UnlockedSuperHero2 && uIManager && type < uIManager->superHeroProgressionSilhouetteIcons.size())
    UnlockedSuperHero2->SetSprite(uIManager->superHeroProgressionSilhouetteIcons[type]);
  if (VehiclePercentage) {
    std::string text = " ";  // piece by piece: GCC 12 misreads one long concatenation
    text += UiText::Number(x);
    text += "%s ";
    VehiclePercentage->SetText(text);
  }
  timer = 0;
  _isVehiclePercentageUpdated = false;
  // The callbacks hold a Ref and test it before use, because a tween may finish after the panel is
  // gone.
  Platform::Ref<PanelManager> self = this;
  Extensions::PopUp(T(superHeroProgression.Get()), popScaleFact, sequentialPopupTime,
                    openTime + openDelay + sequentialPopupDelay, false, true, [self, y] {
                      if (!self) return;
                      // With no picture there is no fill to wait for, so the buttons are shown
                      // directly; otherwise they would stay at zero scale.
                      if (!self->UnlockedSuperHero1) {
                        self->ShowProgressionButtons(y);
                        return;
                      }
                      Extensions::DOFillAmount(*self->UnlockedSuperHero1, std::clamp(y / 100, 0.0f, 1.0f),
                                               self->vehicleFillTimer)
                          .OnComplete([self, y] {
                            if (self) self->ShowProgressionButtons(y);
                          });
                    });
}

// Chooses the buttons by the final percentage y: 100 or more offers the unlock, 0 up to 100 the
// unlock-now button, and a negative value only OK. At y = 65, with latePopTime 2 and
// sequentialPopupDelay 0.1, unlock-now pops at once and no-thanks follows 2.1 s later.
void PanelManager::ShowProgressionButtons(float y) {
  float late = LatePopDelay() + sequentialPopupDelay;
  if (y >= 100) {
    Extensions::PopUp(T(UnlockButton.Get()), popScaleFact, sequentialPopupTime, 0, false, true);
    Scale(NoThanksButton.Get(), 0);
    Extensions::PopDown(T(NoThanksButton.Get()), popScaleFact, sequentialPopupTime, late, false, true);
  } else if (y >= 0) {
    Extensions::PopUp(T(UnlockNowButton.Get()), popScaleFact, sequentialPopupTime, 0, false, true);
    Extensions::PopUp(T(NoThanksButton.Get()), popScaleFact, sequentialPopupTime, late, false, true);
  } else {
    Extensions::PopUp(T(OkButton.Get()), popScaleFact, sequentialPopupTime, 0, false, true);
  }
}

void PanelManager::Update() {
  // Once the final value has been written, the flag stops the text from being rebuilt every frame.
  if (!isActive || panelType != PanelType::SuperHeroProgression || _isVehiclePercentageUpdated) return;
  SuperHeroProgressionStat stat = ProgressionStat();
  float x = stat.superHeroProgression.x, y = stat.superHeroProgression.y;
  if (timer < 1) {
    // The count lasts sequentialPopupTime, independent of the picture's vehicleFillTimer. A time
    // of 0 or less completes it in one step and avoids a division by zero.
    timer += sequentialPopupTime > 0 ? Platform::Time::deltaTime() / sequentialPopupTime : 1;
    // Linear step from x to y: 30 to 65 at timer 0.5 shows 47.5. The clamp keeps the last step,
    // where timer can pass 1, from overshooting y.
    float shown = x + (y - x) * std::clamp(timer, 0.0f, 1.0f);
    if (VehiclePercentage) VehiclePercentage->SetText(UiText::Percent(UiText::Fixed(shown, 2)));
  } else {
    // Reached on the frame after timer hits 1; it replaces the two-decimal running value with y
    // itself.
    if (VehiclePercentage) VehiclePercentage->SetText(UiText::Percent(UiText::Number(y)));
    _isVehiclePercentageUpdated = true;
  }
}

void PanelManager::ClosePanel() {
  if (!isActive) return;
  // Undoes PauseGame, and any other slowdown below normal speed, before the closing tweens are
  // started.
  if (Platform::Time::timeScale() < 1) Platform::Time::SetTimeScale(1);
  // Cleared before the tweens start, so a second tap during the shrink cannot run OnClosed twice.
  isActive = false;
  if (blackFadedBg) Extensions::DOFade(*blackFadedBg, 0, closeTime);
  Platform::Ref<PanelManager> self = this;
  // Without a frame there is no tween whose completion could call OnClosed, so it is called
  // directly.
  if (!mainPanelParent) {
    OnClosed();
    return;
  }
  // With closeTime 0.5 the frame is gone after 0.2 + 0.5 = 0.7 s, and only then does UIManager
  // move on; the backdrop fade has no such delay.
  Platform::Tweens::DOScale(mainPanelParent->transform(), 0.0f, closeTime).SetDelay(0.2f).OnComplete([self] {
    if (self) self->OnClosed();
  });
}

void PanelManager::OnClosed() {
  if (panelType == PanelType::SuperHeroProgression) {
    if (InTutorial() && Tracker())
      Tracker()->TrackTutorialStepStatus(TutorialStepType::progressionPanelClosed, LevelManager::currentStageId,
                                         Prefs::UserLev() - 1);
    if (ProgressionStat().superHeroProgression.y >= 100 && Tracker())
      Tracker()->TrackItemUnlocking(Prefs::CurrentLevelIndexPlaying(), PurchasableGameItemCategory::SuperHero,
                                    PurchasableGameItemType::SuperHeroUnlock, 0, 0, GameItemPurchaseSources::Default);
    if (uIManager) uIManager->OnLevelCompleted();
  } else if (panelType == PanelType::LevelComplete) {
    if (uIManager) uIManager->Replay();
  }
  transform().SetLocalScale(Platform::Vector3::Zero());
}

// The amount is stored even when there is no label, so adlevelCash stays the current offer.
void PanelManager::UpdateAdCashValue(int value) {
  if (adCashValue) adCashValue->SetText(std::to_string(value));
  adlevelCash = value;
}

void PanelManager::PauseGame() { Platform::Time::SetTimeScale(0); }
