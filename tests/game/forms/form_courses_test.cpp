// Every form on a course built for it: the form ends past the segment it exists for within a
// time budget, and Boy, on the same course for the same time, does not (it stops, sinks,
// falls or is simply too slow).
#include <gtest/gtest.h>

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
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.Challenge(PlatformType::Wood_Rubble_On_Fire, BehaviorType::Running, 15, 30);
       f.Road(30);
       return p.face + 20;
     },
     4},
    {SuperHeroType::Tornadoman,
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.QuickSand(15, 40);
       f.Road(30);
       return p.face + 35;
     },
     4},
    {SuperHeroType::Antman,
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.Challenge(PlatformType::PoliceBarriersWire, BehaviorType::Running, 15, 20);
       f.Road(30);
       return p.face + 15;
     },
     4},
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
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.Challenge(PlatformType::Container, BehaviorType::Running, 15, 30);
       f.Road(30);
       return p.face + 20;
     },
     5},
    {SuperHeroType::Superman,
     [](auto& f, auto& c) {
       FormCourse::Piece p = c.Challenge(PlatformType::Train, BehaviorType::Running, 15, 30);
       f.Road(30);
       return p.face + 20;
     },
     5},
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

}  // namespace
