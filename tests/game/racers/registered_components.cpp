// Every game component type is registered before the first test of this executable runs:
// the shipped prefabs name them, so any test that loads the shipped content needs them,
// whichever test runs first (ctest runs each test on its own).
#include <gtest/gtest.h>

#include "game/GameComponents.h"

namespace {

class GameComponents : public ::testing::Environment {
 public:
  void SetUp() override { RegisterGameComponents(); }
};

[[maybe_unused]] ::testing::Environment* const kGameComponents =
    ::testing::AddGlobalTestEnvironment(new GameComponents);

}  // namespace
