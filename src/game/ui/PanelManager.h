// A screen panel that is opened and closed as a whole (level failed, hero progression...).
// Opening shows its object; the pop animations of the panels come with the screens.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

class PanelManager : public Platform::Behaviour {
 public:
  void OpenPanel() { gameObject().SetActive(true); }
  void ClosePanel() { gameObject().SetActive(false); }

  std::string_view TypeName() const override { return "PanelManager"; }
};
