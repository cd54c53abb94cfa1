// The plain pop-ups (settings, no connection): the same pop choreography as the end-of-race
// panels, without content of their own. A panel may pause the game pauseGameDelay seconds
// after it opens; closing it always resumes the game. Closing the settings panel commits
// the typed player name.
#pragma once

#include <string_view>
#include <vector>

#include "game/ui/PanelType.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

class SimplePanelManager : public Platform::Behaviour {
 public:
  bool isActive = false;
  PanelType panelCategory = PanelType::Settings;
  float openTime = 0.5f;
  float closeTime = 0.5f;
  float bgFade = 0.3f;
  float popScaleFact = 1.2f;
  float sequentialPopupTime = 0.15f;
  float sequentialPopupDelay = 0.1f;
  float latePopTime = 2;
  float openDelay = 0;
  float pauseGameDelay = 0;  // 0: never pauses
  Platform::Ref<Platform::Image> blackFadedBg;
  Platform::Ref<Platform::RectTransform> mainPanelParent;
  Platform::Ref<Platform::RectTransform> latePopObjRT;
  Platform::Ref<Platform::RectTransform> _panelRT;  // taken at creation
  std::vector<Platform::Ref<Platform::RectTransform>> sequentialPopupRTs;
  bool _haveLatePopObject = false;

  void OpenPanel();
  void ClosePanel();
  // true: time scale 0 and hero sounds off; false: time scale 1 and hero sounds back.
  void SetPauseGame(bool pause);
  void PauseGameMethod();

  std::string_view TypeName() const override { return "SimplePanelManager"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
};
