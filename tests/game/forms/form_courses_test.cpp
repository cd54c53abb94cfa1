// Every form on a course built for it: the form ends past the segment it exists for within a
// time budget, and Boy, on the same course for the same time, does not (it stops, sinks,
// falls or is simply too slow).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "FormScene.h"

using namespace FormsTest;

namespace {

struct CourseCase {
  SuperHeroType form;
  // Lays the course after 20 units of road and returns the Z the racer must pass.
  std::function<float(Tests::CourseFixture&, FormCourse&)> lay;
  double seconds;
};

float Smash(FormCourse& c, PlatformType type, const char* tag, Tests::CourseFixture& f) {
  FormCourse::Piece p = c.Smashable(type, tag);
  f.Road(40);
  return p.face + 10;
}

// A running challenge of the given kind and depth, then road; the goal lies `past` beyond its face.
float Challenge(FormCourse& c, PlatformType type, float depth, float past, Tests::CourseFixture& f) {
  FormCourse::Piece p = c.Challenge(type, BehaviorType::Running, 15, depth);
  f.Road(30);
  return p.face + past;
}

const CourseCase kCases[] = {
    {SuperHeroType::Flash,
     [](auto& f, auto&) {
       f.Road(200);
       return 150.0f;
     },
     5},
    {SuperHeroType::Hulk, [](auto& f, auto& c) { return Smash(c, PlatformType::Steel_Gates, "SteelGate", f); }, 4},
    {SuperHeroType::Wolverine,
     [](auto& f, auto& c) { return Smash(c, PlatformType::Concrete_Wall, "Destroyables", f); }, 4},
    {SuperHeroType::CaptainAmerica,
     [](auto& f, auto& c) { return Smash(c, PlatformType::IceBeamMachine, "Destroyables", f); }, 4},
    {SuperHeroType::Iceman,
     [](auto& f, auto& c) { return Challenge(c, PlatformType::Wood_Rubble_On_Fire, 30, 20, f); }, 4},
    {SuperHeroType::Tornadoman,
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.QuickSand(15, 40);
       f.Road(30);
       return p.face + 35;
     },
     4},
    {SuperHeroType::Antman,
     [](auto& f, auto& c) { return Challenge(c, PlatformType::PoliceBarriersWire, 20, 15, f); }, 4},
    {SuperHeroType::Aquaman,
     [](auto& f, auto&) {
       f.Water(PlatformType::BrokenBridge, 60);
       f.Road(30);
       return 75.0f;
     },
     4},
    {SuperHeroType::Spiderman,
     [](auto&, auto& c) {
       Tests::CourseFixture::Wall w = c.ClimbableWall(8, 30, 15);
       return w.stoppingPoint->position().z + 5;
     },
     6},
    {SuperHeroType::Batman,
     [](auto& f, auto&) {
       f.Gap(12, 30);
       f.Road(40, PlatformType::SmallRoad, BehaviorType::Running, -3);
       return 50.0f;
     },
     4},
    {SuperHeroType::Ironman,
     [](auto& f, auto& c) { return Challenge(c, PlatformType::Container, 30, 20, f); }, 5},
    {SuperHeroType::Superman,
     [](auto& f, auto& c) { return Challenge(c, PlatformType::Train, 30, 20, f); }, 5},
    {SuperHeroType::GreenLantern,
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.Fall(30, 30);
       f.Road(40);
       return p.face + 40;
     },
     4},
};

struct Outcome {
  float z = 0, y = 0;
  bool passed = false;
};

Outcome RunCourse(const CourseCase& c, SuperHeroType as) {
  FormScene s({c.form});
  s.scene.course.Road(20);
  float end = c.lay(s.scene.course, s.course);
  s.Start(as);
  Outcome r;
  r.passed = s.RunUntil([&] { return s.z() > end && s.y() > -5; }, c.seconds);
  r.z = s.z();
  r.y = s.y();
  return r;
}

class FormCourses : public ::testing::TestWithParam<CourseCase> {};

TEST_P(FormCourses, TheFormCrossesItsSegmentAndBoyDoesNot) {
  const CourseCase& c = GetParam();
  Outcome form = RunCourse(c, c.form);
  EXPECT_TRUE(form.passed) << EnumName(c.form) << " ended at z " << form.z << ", y " << form.y;
  Outcome boy = RunCourse(c, SuperHeroType::Boy);
  EXPECT_FALSE(boy.passed) << "Boy ended at z " << boy.z << ", y " << boy.y;
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FormCourses, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(EnumName(info.param.form)); });

// Computer racers choosing among five forms over a course of every kind of piece: the race
// runs, they get across, and the same seed replays the same race.
std::vector<Vector3> MixedRace(std::uint64_t seed) {
  FormsTest::FormScene s({SuperHeroType::Hulk, SuperHeroType::Spiderman, SuperHeroType::Ironman,
                          SuperHeroType::GreenLantern},
                         true);
  Tests::CourseFixture& f = s.scene.course;
  f.Road(30);
  s.course.Smashable(PlatformType::Steel_Gates, "SteelGate");
  f.Road(20);
  s.course.ClimbableWall(8, 30, 15);
  f.Road(20, PlatformType::SmallRoad, BehaviorType::Running, 8);
  s.course.Fall(20, 30);
  f.Road(20, PlatformType::SmallRoad, BehaviorType::Running, 8);
  f.Water(PlatformType::BrokenBridge, 30, -7);
  f.Road(200, PlatformType::SmallRoad, BehaviorType::Running, 8);
  Platform::Random::InitState(seed);
  s.Start(SuperHeroType::Boy);
  s.Run(20);
  std::vector<Vector3> at{s.player().transform().position()};
  for (auto* r : s.scene.rivals) at.push_back(r->transform().position());
  return at;
}

TEST(MixedRace, ComputerRacersCrossEveryPieceAndTheSameSeedReplaysTheSameRace) {
  std::vector<Vector3> first = MixedRace(7);
  float best = 0;
  for (std::size_t i = 1; i < first.size(); ++i) best = std::max(best, first[i].z);
  EXPECT_GT(best, 300) << "a computer racer crossed every piece";
  EXPECT_LT(first[0].z, 46) << "the player, never switching, waits at the gate";
  std::vector<Vector3> again = MixedRace(7);
  ASSERT_EQ(first.size(), again.size());
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], again[i]) << "racer " << i;
}

}  // namespace
