// The end-of-race panels (level complete, level fail, hero progression): the shared pop
// choreography (backdrop fade, frame pop, items popped one after another, a late item) and
// each panel's own content. The level-complete panel shows the balance and the advertised
// reward and starts the multiplier arrow; the level-fail panel stops every racer; the
// progression panel fills the earned hero's picture from x % to y % and then offers the
// unlock, unlock-now, no-thanks or OK button.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/LevelData.h"
#include "game/ui/PanelType.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class ArrowMultiplier;
class LevelMakerManager;
class UIManager;

class PanelManager : public Platform::Behaviour {
 public:
  PanelType panelType = PanelType::Settings;
  Platform::Ref<Platform::Image> blackFadedBg;
  Platform::Ref<Platform::RectTransform> mainPanelParent;
  Platform::Ref<Platform::RectTransform> latePopObjRT;  // optional
  Platform::Ref<Platform::RectTransform> panelRT;       // taken at creation
  std::vector<Platform::Ref<Platform::RectTransform>> sequentialPopupRTs;
  Platform::Ref<Platform::RectTransform> superHeroProgression;
  Platform::Ref<Platform::Text> cashValue, adCashValue;
  Platform::Ref<ArrowMultiplier> arrowMultiplier;
  Platform::Ref<Platform::GameObject> OkButton, UnlockButton, NoThanksButton, UnlockNowButton;
  Platform::Ref<Platform::Image> UnlockedSuperHero1, UnlockedSuperHero2;
  Platform::Ref<Platform::Text> VehiclePercentage;
  float openTime = 0.5f;
  float closeTime = 0.5f;
  float bgFade = 0.3f;
  float popScaleFact = 1.2f;
  float sequentialPopupTime = 0.15f;
  float sequentialPopupDelay = 0.1f;
  float latePopTime = 2;  // 0 or less: derived from the item count
  float openDelay = 0;
  float vehicleFillTimer = 1.2f;
  bool isActive = false;
  int levelcash = 200;
  int adlevelCash = 1000;
  bool _haveLatePopObject = false;
  float timer = 0;  // progress of the percentage count, 0..1
  bool _isVehiclePercentageUpdated = false;
  Platform::Ref<LevelMakerManager> levelMakerManager;
  Platform::Ref<UIManager> uIManager;

  void OpenPanel();
  void ClosePanel();
  // The advertised reward, shown and kept (every frame, from the arrow).
  void UpdateAdCashValue(int value);
  void PauseGame();
  // Delay of the late item: latePopTime, or 3 x the item pops when it is 0 or less.
  float LatePopDelay() const;

  // The items' pops shared with SimplePanelManager: item i after openTime + openDelay +
  // sequentialPopupDelay x i, the late item after lateDelay + openDelay.
  static void PopItems(const std::vector<Platform::Ref<Platform::RectTransform>>& items,
                       Platform::RectTransform* late, float popScaleFact, float sequentialPopupTime,
                       float sequentialPopupDelay, float openTime, float openDelay, float lateDelay);
  static float LatePopDelay(float latePopTime, float sequentialPopupTime, std::size_t items);
  // The progression of the level built; (0, 0) when there is no such level.
  static SuperHeroProgressionStat CurrentProgressionStat(const LevelMakerManager* builder);

  std::string_view TypeName() const override { return "PanelManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  void OpenProgression();
  void ShowProgressionButtons(float y);
  void OnClosed();
  SuperHeroProgressionStat ProgressionStat() const;
};
