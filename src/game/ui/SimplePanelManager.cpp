/*
 * Opens and closes a pop-up by animating its scale and background fade, and can freeze game time
 * while it is up. OpenPanel and ClosePanel share isActive, so repeated calls do not restart the
 * animation. The delayed pause goes through a call registered by name in Awake, which therefore
 * has to run before OpenPanel schedules it.
 */
#include "game/ui/SimplePanelManager.h"

#include "game/presentation/SoundDirector.h"
#include "game/ui/Extensions.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

using AddOns::Extensions;

namespace {
constexpr std::string_view kPauseGameMethod = "PauseGameMethod";
}

void SimplePanelManager::Reflect(Platform::FieldReader& f) {
  f("panelCategory", panelCategory)("openTime", openTime)("closeTime", closeTime)("bgFade", bgFade)(
      "popScaleFact", popScaleFact)("sequentialPopupTime", sequentialPopupTime)(
      "sequentialPopupDelay", sequentialPopupDelay)("latePopTime", latePopTime)("openDelay", openDelay)(
      "pauseGameDelay", pauseGameDelay)("blackFadedBg", blackFadedBg)("mainPanelParent", mainPanelParent)(
      "latePopObjRT", latePopObjRT)("sequentialPopupRTs", sequentialPopupRTs);
}

void SimplePanelManager::Awake() {
  _haveLatePopObject = static_cast<bool>(latePopObjRT);
  isActive = false;
  _panelRT = gameObject().GetComponent<Platform::RectTransform>();
  RegisterCall(std::string(kPauseGameMethod), [this] { PauseGameMethod(); });
}

void SimplePanelManager::OpenPanel() {
  // Activation comes before the rest because Awake clears isActive and registers the call that
  // Invoke names below.
  if (!gameObject().activeSelf()) gameObject().SetActive(true);
  if (isActive) return;
  if (pauseGameDelay != 0) Invoke(kPauseGameMethod, pauseGameDelay);
  isActive = true;
  // ClosePanel leaves this transform at scale zero, so a reopened panel would stay invisible
  // without this.
  transform().SetLocalScale(Platform::Vector3::One());
  if (blackFadedBg) {
    blackFadedBg->gameObject().SetActive(true);
    // With the default values the fade starts after 0 + 0.1 = 0.1 seconds, together with the delay
    // given to the sequential items.
    Extensions::DOFade(*blackFadedBg, bgFade, openTime).SetDelay(openDelay + sequentialPopupDelay);
  }
  Extensions::PopUp(mainPanelParent ? &mainPanelParent->transform() : nullptr, popScaleFact, openTime, openDelay, false,
                    true);
  PanelManager::PopItems(sequentialPopupRTs, latePopObjRT.Get(), popScaleFact, sequentialPopupTime,
                         sequentialPopupDelay, openTime, openDelay,
                         PanelManager::LatePopDelay(latePopTime, sequentialPopupTime, sequentialPopupRTs.size()));
}

void SimplePanelManager::ClosePanel() {
  // Runs before the isActive check, so even a call on a panel that is not open sets the time scale
  // back to 1.
  SetPauseGame(false);
  if (!isActive) return;
  if (panelCategory == PanelType::Settings && UIManager::Instance) UIManager::Instance->UpdatePlayerName();
  // Drops a pause that is still waiting; otherwise a panel closed before pauseGameDelay ran out
  // would freeze the game afterwards.
  CancelInvoke();
  isActive = false;
  if (blackFadedBg) {
    Platform::Ref<Platform::GameObject> bg = &blackFadedBg->gameObject();
    Extensions::DOFade(*blackFadedBg, 0, closeTime).OnComplete([bg] {
      if (bg) bg->SetActive(false);
    });
  }
  Platform::Ref<SimplePanelManager> self = this;
  if (!mainPanelParent) {
    transform().SetLocalScale(Platform::Vector3::Zero());
    return;
  }
  // With the default closeTime the shrink ends after 0.2 + 0.5 = 0.7 seconds. The callback tests
  // self because the panel may be destroyed by then.
  Platform::Tweens::DOScale(mainPanelParent->transform(), 0.0f, closeTime).SetDelay(0.2f).OnComplete([self] {
    if (self) self->transform().SetLocalScale(Platform::Vector3::Zero());
  });
}

// The heroes' sounds follow the pause once the sound director carries them.
void SimplePanelManager::SetPauseGame(bool pause) {
  Platform::Time::SetTimeScale(pause ? 0.0f : 1.0f);
  if (SoundDirector::Instance) SoundDirector::Instance->SuperHeroSounds(!pause);
}

void SimplePanelManager::PauseGameMethod() { SetPauseGame(true); }
