/*
 * Flies a burst of pooled coins to the cash counter and reports when it is over. FillPool matches
 * the pool to spawnCount and rebuilds _currencyUnits, so it has to run before Collect has coins to
 * fly. Collect starts one tween sequence per unit, and each sequence ends in Landed, which counts
 * arrivals and closes the burst on the last.
 */
#include "game/ui/CurrencyCollector.h"

#include "game/presentation/SoundDirector.h"
#include "game/ui/CollectionType.h"
#include "game/ui/Extensions.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"

void CurrencyCollector::Reflect(Platform::FieldReader& f) {
  f("startingPoint", startingPoint)("endingPoint", endingPoint)("currencyPfb", currencyPfb)(
      "poolContainer", poolContainer).Within("spawnCount", spawnCount, 1, 100)("minXMaxY", minXMaxY)("maxXMinY", maxXMinY)(
      "takeOffTime", takeOffTime)("stayTime", stayTime)("endTime", endTime)("onOneCurrencyMoved", onOneCurrencyMoved)(
      "onMovementComplete", onMovementComplete)("endingEase", endingEase);
}

void CurrencyCollector::Awake() { instance = this; }

void CurrencyCollector::OnDestroy() {
  // A collector that has since taken over the static keeps it when an older one is destroyed.
  if (instance == this) instance = nullptr;
}

void CurrencyCollector::Start() { FillPool(); }

void CurrencyCollector::FillPool() {
  if (!poolContainer) return;
  Platform::Transform& pool = *poolContainer;
  while (pool.childCount() < spawnCount && currencyPfb) {
    // A failed instantiation adds no child, so the loop would otherwise never end.
    if (!currencyPfb->Instantiate(&pool)) break;
  }
  while (pool.childCount() > spawnCount) {
    Platform::GameObject& surplus = pool.GetChild(0)->gameObject();
    // Detaching lowers childCount at once, so the loop advances whenever the object itself goes.
    surplus.transform().SetParent(nullptr);
    Platform::Destroy(&surplus);
  }
  _currencyUnits.clear();
  for (int i = 0; i < pool.childCount(); ++i) {
    CurrencyUnit unit;
    unit.rt = pool.GetChild(i)->gameObject().GetComponent<Platform::RectTransform>();
    if (!unit.rt) continue;
    // The two corners are regrouped into ranges: with the defaults x is drawn from -530 to 530 and
    // y from -280 to 450.
    unit.point1 = {AddOns::Extensions::RandomInVector2({minXMaxY.x, maxXMinY.x}),
                   AddOns::Extensions::RandomInVector2({maxXMinY.y, minXMaxY.y})};
    unit.index = i;
    unit.SetActivation(false);
    _currencyUnits.push_back(unit);
  }
}

void CurrencyCollector::Collect(int count) {
  spawnCount = count;
  FillPool();
  Collect();
}

void CurrencyCollector::Collect() {
  if (_moving) return;
  _movedCurrencyUnits = 0;
  _moving = true;
  if (SoundDirector::Instance) SoundDirector::Instance->PlaySound(SoundType::CashCollection);
  Platform::Ref<CurrencyCollector> self = this;
  for (const CurrencyUnit& unit : _currencyUnits) {
    if (!unit.rt) continue;
    Platform::RectTransform& rt = *unit.rt;
    if (startingPoint) rt.transform().SetPosition(startingPoint->transform().position());
    unit.SetActivation(true);
    auto takeOff = Platform::Tweens::To([&rt] { return rt.anchoredPosition(); },
                                        [&rt](Platform::Vector2 p) { rt.SetAnchoredPosition(p); }, unit.point1,
                                        takeOffTime.RandomInRange())
                       .SetTarget(&rt.transform());
    Platform::Vector3 end = endingPoint ? endingPoint->transform().position() : rt.transform().position();
    auto flight = Platform::Tweens::DOMove(rt.transform(), end, endTime.RandomInRange()).SetEase(endingEase);
    // Each coin draws its own times, so landing order varies: with the default ranges a trip takes
    // between 0.9 and 2.2 seconds.
    Platform::Tweens::NewSequence()
        .Append(takeOff)
        .AppendInterval(stayTime.RandomInRange())
        .Append(flight)
        .SetTarget(&rt.transform())
        .OnComplete([self, unit] {
          if (self) self->Landed(unit);
        });
  }
  // With no units no sequence would call Landed and _moving would stay set; here the count becomes
  // 1, which is not below 0, so the burst finishes at once.
  if (_currencyUnits.empty()) Landed({});
}

void CurrencyCollector::Landed(const CurrencyUnit& unit) {
  onOneCurrencyMoved.Invoke(_movedCurrencyUnits);
  ++_movedCurrencyUnits;
  unit.SetActivation(false);
  if (_movedCurrencyUnits < static_cast<int>(_currencyUnits.size()) && _movedCurrencyUnits < spawnCount) return;
  if (UIManager::Instance) UIManager::Instance->CashCollection(LevelupCashCollectionAction::Collected);
  // Cleared before the event, so a listener can start the next Collect.
  _moving = false;
  onMovementComplete.Invoke();
}
