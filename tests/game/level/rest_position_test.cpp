// Where racers come to rest in front of the shipped stopping points. A racer whose form cannot
// go on rests its form's offset in front of the stopping point (0.6; 1.5 before a wall; Hulk 2;
// Batman 0.6, and 1.35 before a wall), within 0.1, whatever the phase of the physics step in
// which it arrives, the player and the computer racers alike. Each kind is raced on a
// road–kind–road course by the player and three computer racers, each starting a different
// fraction of one step's distance further on: from the road for the segment's first stopping
// point, from the roof for a rooftop one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/data/PlatformDetection.h"
#include "game/level/course_content.h"
#include "game/level/level_scene.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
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
  // The forms that stop there: Boy where he cannot go on, else Hulk (who keeps his own offset),
  // and Batman before a wall (his own offset there).
  static std::vector<S> Stoppers(const PlatformDetection& marker) {
    std::vector<S> forms;
    for (S form : {S::Boy, S::Hulk}) {
      if (Speed(form, marker.platformType) != 0) continue;
      forms.push_back(form);
      break;
    }
    if (marker.platformCategory == BehaviorType::Crawling && Speed(S::Batman, marker.platformType) == 0)
      forms.push_back(S::Batman);
    return forms;
  }
  static float Offset(S form, BehaviorType category) {
    bool wall = category == BehaviorType::Crawling;
    if (form == S::Hulk) return 2;
    if (form == S::Batman) return wall ? 1.35f : 0.6f;
    return wall ? 1.5f : 0.6f;
  }
  static constexpr int kPhases = 8;  // two courses of four racers

  // Races the four racers in `form` to the segment's stopping point `which` from `course`'s
  // four phases and checks where they rest.
  static void CheckRest(PlatformType kind, std::size_t which, S form, int course, int& measured) {
    LevelScene level(true, 3);
    // Offered forms that both stop there, so that a computer racer deciding at once (before a
    // crater, say) keeps the one it has.
    level.BuildAround(library(), kind, {S::Boy, form == S::Boy ? S::Hulk : form});
    Platform::Transform& segment = level.course->gameObject().children()[1]->transform();
    const Stop stop = Stops(segment).at(which);
    Platform::Vector3 point = stop.point->position();
    float rest = point.z - Offset(form, stop.marker->platformCategory);

    level.scene.StartRace();
    std::vector<SuperHeroController*> racers{level.scene.player};
    for (auto* r : level.scene.rivals) racers.push_back(r);
    // Far enough out to arrive at full speed: on the road, or on the roof for a rooftop one.
    Platform::Vector3 from{0, which > 0 ? point.y : 0, point.z - (which > 0 ? 6 : 15)};
    float step = 20 * Platform::Time::fixedDeltaTime();  // Boy's distance in one step on the road
    for (std::size_t k = 0; k < racers.size(); ++k) {
      SuperHeroController& r = *racers[k];
      r.aiChangeCallDelay = 1e6f;  // a computer racer keeps the form the test gives it
      r.ChangeSuperHero(form);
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
      SCOPED_TRACE(std::string(EnumName(kind)) + ", stopping point " + std::to_string(which) + ", " +
                   std::string(EnumName(form)) + ", phase " + std::to_string(course * 4 + k) + " of " +
                   std::to_string(kPhases) + (r.isPlayer ? " (player)" : " (computer)"));
      EXPECT_TRUE(allRest) << "not all at rest";
      EXPECT_NEAR(r.transform().position().z, rest, 0.1f)
          << point.z - r.transform().position().z << " in front of the stopping point";
      ++measured;
    }
  }
};

TEST_F(ShippedStops, EveryRacerRestsAtItsOffsetBeforeEveryShippedStoppingPoint) {
  ASSERT_EQ(loadErrors, "");
  int measured = 0;
  for (PlatformType kind : EnumTraits<PlatformType>::values) {
    if (kind == PlatformType::None || IsPlainRoad(kind) || kind == PlatformType::FinishPoint) continue;
    // The stopping points and who stops there, read from a copy of the template.
    std::vector<std::vector<S>> stoppers;
    {
      Platform::Engine engine;
      const Platform::Prefab* prefab = library().GetPrefab(EnumName(kind));
      ASSERT_NE(prefab, nullptr) << EnumName(kind);
      for (const Stop& stop : Stops(prefab->Instantiate()->transform())) stoppers.push_back(Stoppers(*stop.marker));
    }
    for (std::size_t which = 0; which < stoppers.size(); ++which)
      for (S form : stoppers[which])
        // Batman before a wall, a second form at the same stops, at half the phases.
        for (int course = 0; course < (form == S::Batman ? 1 : kPhases / 4); ++course)
          CheckRest(kind, which, form, course, measured);
  }
  EXPECT_GT(measured, 300);
}

}  // namespace
