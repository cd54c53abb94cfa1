#include "game/ui/GameUiComponents.h"

#include "game/ui/ArrowMultiplier.h"
#include "game/ui/CoinsCollector.h"
#include "game/ui/CurrencyCollector.h"
#include "game/ui/GameplayPanelHelper.h"
#include "game/ui/PanelManager.h"
#include "game/ui/ShopHandler.h"
#include "game/ui/SimplePanelManager.h"
#include "game/ui/Tween.h"
#include "game/ui/UIManager.h"
#include "platform/content/ComponentRegistry.h"

void RegisterGameUiComponents(Platform::ComponentRegistry& registry) {
  registry.Register<UIManager>("UIManager");
  registry.Register<GameplayPanelHelper>("GameplayPanelHelper");
  registry.Register<PanelManager>("PanelManager");
  registry.Register<SimplePanelManager>("SimplePanelManager");
  registry.Register<ArrowMultiplier>("ArrowMultiplier");
  registry.Register<CurrencyCollector>("CurrencyCollector");
  registry.Register<CoinsCollector>("CoinsCollector");
  registry.Register<ShopHandler>("ShopHandler");
  registry.Register<Tween>("Tween");
}
