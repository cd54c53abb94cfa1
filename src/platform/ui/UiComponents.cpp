/*
 * Ties each UI component class to the name string the shared component registry knows it by;
 * content refers to these strings, so a class can be renamed freely in C++ while its string has to
 * stay.
 */
#include "platform/ui/UiComponents.h"

#include "platform/content/ComponentRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ModelStage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Platform {

void RegisterUiComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<RectTransform>("RectTransform");
  r.Register<Canvas>("Canvas");
  r.Register<CanvasGroup>("CanvasGroup");
  r.Register<Image>("Image");
  r.Register<Text>("Text");
  r.Register<Button>("Button");
  r.Register<InputField>("InputField");
  r.Register<ModelStage>("ModelStage");
}

}  // namespace Platform
