/*
 * Plays the coin reward: coins burst from the centre to a ring, then travel to the target.
 * Enabling the object starts Spread, which places the coins and waits while Update moves them
 * outward. Once allReached is set, Spread sets readyToMove, and Update starts Land, which brings
 * the coins in. Land raises _landed, on which Update reports the collection and switches the
 * object off.
 */
#include "game/ui/CoinsCollector.h"

#include <cmath>

#include "game/ui/CollectionType.h"
#include "game/ui/UIManager.h"
#include "platform/content/FieldReader.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

using Platform::Vector3;

namespace {

// Stops at the target instead of overshooting: with a step of 4, a point 10 away moves 4/10 of the
// way and one 3 away arrives. The zero test keeps the division from a zero length.
Vector3 MoveTowards(Vector3 from, Vector3 to, float step) {
  Vector3 d = to - from;
  float length = d.Magnitude();
  if (length <= step || length == 0) return to;
  return from + d * (step / length);
}

}  // namespace

void CoinsCollector::Reflect(Platform::FieldReader& f) {
  f("targetPos", targetPos)("callToMain", callToMain)("minSpawnGap", minSpawnGap)("maxSpawnGap", maxSpawnGap)(
      "circleRadius", circleRadius)("moveSpeed", moveSpeed)("downMoveSpeed", downMoveSpeed)(
      "minMoveSpeedInCircle", minMoveSpeedInCircle)("maxMoveSpeedInCircle", maxMoveSpeedInCircle)(
      "RandomizingPos", RandomizingPos)("SpawnedCoinsRects", SpawnedCoinsRects)("winCashText", winCashText)(
      "cashBounce", cashBounce)("cashImage", cashImage);
}

void CoinsCollector::Awake() {
  for (auto& coin : SpawnedCoinsRects) {
    if (!coin) continue;
    coin->gameObject().SetActive(false);
    coin->transform().SetParent(&transform());
  }
  // Drawn once, so later enablings reuse the same value; OnEnable multiplies it by the number of
  // coins to time the text's count.
  duration = Platform::Random::Range(minSpawnGap, maxSpawnGap);
}

void CoinsCollector::OnEnable() {
  if (cashImage) cashImage->SetActive(false);
  // Without coins Update could not set allReached and Spread would wait forever, so the object
  // switches off at once.
  if (SpawnedCoinsRects.empty()) {
    gameObject().SetActive(false);
    return;
  }
  StartCoroutine("Spread", Spread());
  if (winCashText && UIManager::Instance) winCashText->SetText(std::to_string(UIManager::Instance->levelCompleteReward));
  if (winCashText) {
    // The callback holds its own reference to the text and tests it on each step, so it does not
    // depend on this object.
    Platform::Ref<Platform::Text> text = winCashText;
    Platform::Tweens::DOValue(600, 0, duration * static_cast<float>(SpawnedCoinsRects.size()), [text](float v) {
      if (text) text->SetText(std::to_string(static_cast<int>(v)));
    }).SetTarget(winCashText.Get());
  }
}

// Clearing both flags makes the next enabling begin with the spread again and lets Land be started
// anew.
void CoinsCollector::OnDisable() {
  if (cashImage) cashImage->SetActive(true);
  readyToMove = false;
  _landing = false;
}

Platform::Routine CoinsCollector::Spread() {
  allReached = false;
  std::size_t n = SpawnedCoinsRects.size();
  // These arrays run parallel to SpawnedCoinsRects; an empty slot keeps its index and is skipped.
  _spawnedCoinsPos.assign(n, Vector3::Zero());
  _movingTime.assign(n, 0);
  _downMoveArray.assign(n, false);
  _tempSetArray.assign(n, false);
  Vector3 centre = transform().position();
  for (std::size_t i = 0; i < n; ++i) {
    auto& coin = SpawnedCoinsRects[i];
    if (!coin) continue;
    coin->transform().SetLocalScale(Vector3::One() * 1.5f);
    coin->transform().SetPosition(centre);
    coin->gameObject().SetActive(true);
    float angle = Platform::Random::Range(0.0f, 6.2831853f);
    Vector3 ring{std::cos(angle) * circleRadius, std::sin(angle) * circleRadius, 0};
    Vector3 jitter{Platform::Random::Range(-RandomizingPos, RandomizingPos),
                   Platform::Random::Range(-RandomizingPos, RandomizingPos), 0};
    // An angle of a quarter turn with radius 100 puts the coin 100 above the centre, then shifts
    // it by up to RandomizingPos on each axis.
    _spawnedCoinsPos[i] = centre + ring + jitter;
    _movingTime[i] = Platform::Random::Range(minMoveSpeedInCircle, maxMoveSpeedInCircle);
  }
  co_await Platform::WaitUntil([this] { return allReached; });
  readyToMove = true;
}

void CoinsCollector::Update() {
  if (!readyToMove) {
    bool reached = true;
    for (std::size_t i = 0; i < SpawnedCoinsRects.size() && i < _spawnedCoinsPos.size(); ++i) {
      auto& coin = SpawnedCoinsRects[i];
      if (!coin) continue;
      Vector3 p = coin->transform().position();
      // Measured before this frame's move, so the spread ends on a frame that begins with each
      // coin within 1 unit of its place.
      if (Vector3::Distance(p, _spawnedCoinsPos[i]) > 1) reached = false;
      coin->transform().SetPosition(MoveTowards(p, _spawnedCoinsPos[i], _movingTime[i] * Platform::Time::deltaTime()));
    }
    if (!_spawnedCoinsPos.empty() && reached) allReached = true;
    return;
  }
  if (_landed) {
    _landed = false;
    if (callToMain && UIManager::Instance) UIManager::Instance->CashCollection(LevelupCashCollectionAction::Collected);
    gameObject().SetActive(false);
    return;
  }
  // Update runs every frame, so the flag keeps Land from being started more than once per showing.
  if (!_landing) {
    _landing = true;
    StartCoroutine("Land", Land());
  }
}

// Each pass visits the coins still active. The first pass only nudges them towards a point down
// and to the left, pausing 0.05 s after each, so ten coins take at least 0.5 s before any heads
// for the target. Later passes run once per frame.
Platform::Routine CoinsCollector::Land() {
  while (true) {
    bool anyActive = false;
    for (std::size_t i = 0; i < SpawnedCoinsRects.size(); ++i) {
      auto& coin = SpawnedCoinsRects[i];
      if (!coin || !coin->gameObject().activeSelf()) continue;
      anyActive = true;
      Platform::Transform& t = coin->transform();
      if (!_downMoveArray[i]) {
        if (!_tempSetArray[i]) {
          temp = t.position() - Vector3{cashBounce, cashBounce, 0};
          _tempSetArray[i] = true;
        }
        t.SetPosition(MoveTowards(t.position(), temp, downMoveSpeed * Platform::Time::deltaTime()));
        co_await Platform::WaitForSeconds(0.05);
        _downMoveArray[i] = true;
        continue;
      }
      // With no target set, a coin's own position stands in, so the distance is zero and it is
      // switched off in the same pass.
      Vector3 target = targetPos ? targetPos->transform().position() : t.position();
      t.SetPosition(MoveTowards(t.position(), target, moveSpeed * Platform::Time::deltaTime()));
      Platform::Tweens::DOScale(t, 1.0f, 0.33f);
      // Switching a coin off also takes it out of the active check, which is how the loop comes to
      // its end.
      if (Vector3::Distance(t.position(), target) < 0.02f) coin->gameObject().SetActive(false);
    }
    if (!anyActive) {
      _landed = true;  // Update reports and switches off, outside this routine
      co_return;
    }
    co_await Platform::NextFrame();
  }
}
