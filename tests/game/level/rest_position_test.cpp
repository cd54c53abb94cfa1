// Where racers come to rest in front of the shipped stopping points. A racer whose form cannot
// go on rests its form's offset in front of the stopping point (0.6; 1.5 before a wall; Hulk
// 2), within 0.1, whatever the phase of the physics step in which it arrives, the player and
// the computer racers alike. Each kind is raced on a road–kind–road course by the player and
// three computer racers, each starting a different fraction of one step's distance further on.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <string>

#include "game/data/PlatformDetection.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "platform/core/Time.h"

namespace {

using namespace CourseTests;
using TX::Structure::SuperHeroController;
using S = SuperHeroType;

struct ShippedStops : ShippedCourse {
  struct Stop {
    Platform::Transform* point;
    PlatformDetection* marker;  // the marker that names it
  };
  // The segment's stopping points, nearest first.
  static std::vector<Stop> Stops(Platform::Transform& segment) {
    std::vector<Stop> stops;
    for (PlatformDetection* marker : segment.gameObject().GetComponentsInChildren<PlatformDetection>()) {
      Platform::Transform* point = marker->stoppingPoint.Get();
      if (!point) continue;
      bool known = false;
      for (const Stop& s : stops) known = known || s.point == point;
      if (!known) stops.push_back({point, marker});
    }
    std::sort(stops.begin(), stops.end(),
              [](const Stop& a, const Stop& b) { return a.point->position().z < b.point->position().z; });
    return stops;
  }
  // The form that stops there: Boy where he cannot go on, else Hulk (who keeps his own
  // offset), else none (every form gets on).
  static std::optional<S> Stopper(PlatformType kind) {
    for (S form : {S::Boy, S::Hulk})
      if (Speed(form, kind) == 0) return form;
    return std::nullopt;
  }
  static float Offset(S form, BehaviorType category) {
    if (form == S::Hulk) return 2;
    return category == BehaviorType::Crawling ? 1.5f : 0.6f;
  }
};

TEST_F(ShippedStops, EveryRacerRestsAtItsOffsetBeforeEveryShippedStoppingPoint) {
  ASSERT_EQ(loadErrors, "");
  constexpr int kPhases = 8;  // two courses of four racers
  int measured = 0;
  for (PlatformType kind : EnumTraits<PlatformType>::values) {
    if (kind == PlatformType::None || IsPlainRoad(kind) || kind == PlatformType::FinishPoint) continue;
    for (std::size_t which = 0;; ++which) {
      bool more = false;
      for (int course = 0; course < kPhases / 4; ++course) {
        LevelScene level(true, 3);
        level.BuildAround(library(), kind, {S::Boy, S::Hulk});
        Platform::Transform& segment = level.course->gameObject().children()[1]->transform();
        std::vector<Stop> stops = Stops(segment);
        if (which >= stops.size()) break;
        more = true;
        const Stop& stop = stops[which];
        std::optional<S> form = Stopper(stop.marker->platformType);
        if (!form) break;
        Platform::Vector3 point = stop.point->position();
        float rest = point.z - Offset(*form, stop.marker->platformCategory);

        level.scene.StartRace();
        std::vector<SuperHeroController*> racers{level.scene.player};
        for (auto* r : level.scene.rivals) racers.push_back(r);
        // From the road for the first stopping point; on the roof, 6 units before it, for a
        // rooftop one.
        Platform::Vector3 from = level.scene.player->transform().position();
        if (which > 0) from = {0, point.y, point.z - 6};
        float step = 20 * Platform::Time::fixedDeltaTime();  // Boy's distance in one step on the road
        for (std::size_t k = 0; k < racers.size(); ++k) {
          SuperHeroController& r = *racers[k];
          r.aiChangeCallDelay = 1e6f;  // a computer racer keeps the form the test gives it
          r.ChangeSuperHero(*form);
          int phase = course * 4 + static_cast<int>(k);
          r.transform().SetPosition({r.transform().position().x, from.y, from.z + step * phase / kPhases});
        }
        auto resting = [&] {
          for (auto* r : racers)
            if (r->speed > 0.01f || r->transform().position().z < rest - 5) return false;
          return true;
        };
        bool allRest = level.scene.RunUntil(resting, 20);
        level.scene.driver.RunSeconds(0.5);  // and stay there
        for (std::size_t k = 0; k < racers.size(); ++k) {
          SuperHeroController& r = *racers[k];
          SCOPED_TRACE(std::string(EnumName(kind)) + " stop " + std::to_string(which) + " as " +
                       std::string(EnumName(*form)) + ", phase " + std::to_string(course * 4 + k) +
                       (r.isPlayer ? " (player)" : " (computer)"));
          EXPECT_TRUE(allRest) << "not all at rest";
          EXPECT_NEAR(r.transform().position().z, rest, 0.1f)
              << point.z - r.transform().position().z << " in front of the stopping point";
          ++measured;
        }
      }
      if (!more) break;
    }
  }
  EXPECT_GT(measured, 300);
}

}  // namespace
