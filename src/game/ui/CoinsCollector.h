// The older, self-starting coin burst a level-complete panel may carry instead of a
// CurrencyCollector: when enabled it spreads its coins on a ring around itself, counts the
// reward text down, then lands the coins one after another on targetPos with a small dip
// first, and reports the end to the main UI (callToMain) before switching itself off.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class CoinsCollector : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::RectTransform> targetPos;
  bool callToMain = false;
  float minSpawnGap = 0.2f;
  float maxSpawnGap = 0.2f;
  float circleRadius = 150;
  float moveSpeed = 2300;
  float downMoveSpeed = 2300;
  float minMoveSpeedInCircle = 1950;
  float maxMoveSpeedInCircle = 2100;
  float RandomizingPos = 200;
  std::vector<Platform::Ref<Platform::RectTransform>> SpawnedCoinsRects;
  Platform::Ref<Platform::Text> winCashText;
  float cashBounce = 35;
  Platform::Ref<Platform::GameObject> cashImage;  // hidden while the coins fly

  std::vector<Platform::Vector3> _spawnedCoinsPos;
  std::vector<float> _movingTime;
  std::vector<bool> _downMoveArray;
  std::vector<bool> _tempSetArray;
  float duration = 0;
  bool readyToMove = false;
  bool allReached = false;
  Platform::Vector3 temp;
  float _distance = 0;
  float _downDistance = 0;

  std::string_view TypeName() const override { return "CoinsCollector"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  Platform::Routine Spread();
  Platform::Routine Land();
  bool _landing = false;
  bool _landed = false;
};
