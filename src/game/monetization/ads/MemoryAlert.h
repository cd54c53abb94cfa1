// MemoryAlert: sheds load when the device warns of low memory. The first warning switches the
// particles and the flash trail off, the third the backgrounds, the fifth the second ad
// network's interstitials, rewarded ads and banners. The first twenty warnings are reported
// ("LowMemoryDetected" with the count and the memory in use); every warning releases unused
// assets.
#pragma once

#include <string_view>

#include "platform/core/Behaviour.h"

class MemoryAlert final : public Platform::Behaviour {
 public:
  static constexpr int ReportedWarnings = 20;

  int count() const { return _count; }

  std::string_view TypeName() const override { return "MemoryAlert"; }
  void Start() override;
  void OnDestroy() override;

 private:
  void LowMemory();
  int _count = 0;
  int _listener = 0;
};
