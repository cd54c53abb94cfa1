/*
 * Registers three component classes by string; prefabs refer to these strings, so renaming a class
 * must not change them.
 */
#include "game/ui/GameUiComponents.h"

#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "platform/content/ComponentRegistry.h"

void RegisterGameUiComponents(Platform::ComponentRegistry& registry) {
  registry.Register<UIManager>("UIManager");
  registry.Register<GameplayPanelHelper>("GameplayPanelHelper");
  registry.Register<PanelManager>("PanelManager");
}
