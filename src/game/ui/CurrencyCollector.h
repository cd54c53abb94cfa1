// The payout animation of the level reward: a burst of pooled coins flies from startingPoint
// to a random take-off point, pauses, then flies along endingEase to endingPoint (the cash
// counter). Each landing is announced; when the last coin lands the main UI closes the
// panel and reloads (UIManager::CashCollection(Collected)).
#pragma once

#include <string_view>
#include <vector>

#include "game/data/ValueRanges.h"
#include "platform/animation/AnimationCurve.h"
#include "platform/content/AuthoredEvent.h"
#include "platform/content/Prefab.h"
#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

struct CurrencyUnit {
  Platform::Ref<Platform::RectTransform> rt;
  Platform::Vector2 point1;  // anchored take-off position
  int index = 0;             // place in the pool

  // Activates or deactivates the coin.
  void SetActivation(bool value) const {
    if (rt) rt->gameObject().SetActive(value);
  }
};

class CurrencyCollector : public Platform::Behaviour {
 public:
  static inline CurrencyCollector* instance = nullptr;

  Platform::Ref<Platform::RectTransform> startingPoint;
  Platform::Ref<Platform::RectTransform> endingPoint;
  const Platform::Prefab* currencyPfb = nullptr;  // one coin
  Platform::Ref<Platform::Transform> poolContainer;
  int spawnCount = 20;
  Platform::Vector2 minXMaxY{-530, 450};
  Platform::Vector2 maxXMinY{530, -280};
  Range takeOffTime{0.3f, 0.7f};
  Range stayTime{0.1f, 0.5f};
  Range endTime{0.5f, 1.0f};
  Platform::AuthoredEvent onOneCurrencyMoved;  // with the number landed before this coin
  Platform::AuthoredEvent onMovementComplete;
  Platform::AnimationCurve endingEase = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
  std::vector<CurrencyUnit> _currencyUnits;
  int _movedCurrencyUnits = 0;
  bool _moving = false;

  // Flies the pooled coins; ignored while coins are flying.
  void Collect();
  // spawnCount = count, the pool refilled to it, then Collect().
  void Collect(int count);

  std::string_view TypeName() const override { return "CurrencyCollector"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // The pool holds exactly spawnCount coins, each deactivated with a fresh take-off point.
  void FillPool();
  void Landed(const CurrencyUnit& unit);
};
