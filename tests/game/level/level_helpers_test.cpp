// LevelMakerHelper's look-ups on a segment and LevelHelper's start and finish points.
#include <gtest/gtest.h>

#include <list>
#include <string>

#include "game/level/LevelComponents.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/ui/UIManager.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiComponents.h"

namespace {

using Platform::Json;

// Warnings() compares whole lines with this text, so it has to match the logged message exactly.
// If the two drift apart, the checks that expect 0 warnings would still pass and prove nothing.
constexpr const char* kWarning = "No Image components found in the children of the Canvas.";

struct LevelHelpers : ::testing::Test {
  LevelHelpers() {
    // The JSON segments name their components by type string, so the types are registered before
    // any test makes a segment.
    RegisterLevelComponents(Platform::ComponentRegistry::Instance());
    Platform::RegisterUiComponents();
    Platform::RegisterRenderComponents();
  }
  Platform::GameObject* Make(const char* json, Platform::Transform* parent = nullptr) {
    // Each prefab stays in the list for the whole test, and a std::list does not move its
    // elements, so adding another segment leaves the earlier prefabs at their addresses.
    prefabs.emplace_back("Segment", Json::parse(json));
    return prefabs.back().Instantiate(parent);
  }
  int Warnings(const Platform::CaptureSink& log) const {
    int n = 0;
    for (const auto& line : log.lines()) n += line.level == Platform::LogLevel::Warning && line.text == kWarning;
    return n;
  }

  // The engine is declared before the driver because the driver's initializer refers to it, and
  // members are built in declaration order.
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};
  std::list<Platform::Prefab> prefabs;
};

// A segment with every named child; the canvas is off, as in the templates, and one of the
// effects sits under an inactive object.
constexpr const char* kFullSegment = R"({
  "components": [{"type": "LevelMakerHelper", "topPerformerSuperHeroes": ["Hulk", "Ironman"]}],
  "children": [
    {"name": "Start"}, {"name": "End", "position": [0, 0, 30]},
    {"name": "Player_Start_Position", "position": [0, 0, 2]}, {"name": "Final_Point", "position": [0, 0, 12]},
    {"name": "Canvas", "active": false, "components": [{"type": "Canvas"}], "children": [
      {"name": "Slot1", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
      {"name": "Row", "children": [{"name": "Slot2", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]},
    {"name": "BG"},
    {"name": "Fire", "components": [{"type": "ParticleSystem"}]},
    {"name": "Hidden", "active": false, "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem"}]}]}
  ]})";

TEST_F(LevelHelpers, UnsetReferencesAreFoundByNameInsideTheSegment) {
  // The sink exists before the segment is made, so a warning logged during the look-up is counted
  // by the last check.
  Platform::CaptureSink log;
  Platform::GameObject* segment = Make(kFullSegment);
  auto* helper = segment->GetComponent<LevelMakerHelper>();
  ASSERT_NE(helper, nullptr);
  Platform::Transform& t = segment->transform();
  EXPECT_EQ(helper->startPoint.Get(), t.Find("Start"));
  EXPECT_EQ(helper->endPoint.Get(), t.Find("End"));
  EXPECT_EQ(helper->playerSpawnPosition.Get(), t.Find("Player_Start_Position"));
  EXPECT_EQ(helper->levelCompletePosition.Get(), t.Find("Final_Point"));
  EXPECT_EQ(helper->canvasObject.Get(), &t.Find("Canvas")->gameObject());
  EXPECT_EQ(helper->bg.Get(), &t.Find("BG")->gameObject());
  ASSERT_EQ(helper->indicatorImages.size(), 2u);  // under the inactive canvas, at any depth
  EXPECT_EQ(helper->indicatorImages[1].Get(), t.Find("Canvas/Row/Slot2")->gameObject().GetComponent<Platform::Image>());
  ASSERT_EQ(helper->particles.size(), 2u);  // inactive ones included
  EXPECT_EQ(helper->particles[1].Get(), t.Find("Hidden/Smoke")->gameObject().GetComponent<Platform::ParticleSystem>());
  EXPECT_EQ(helper->topPerformerSuperHeroes, (std::vector<SuperHeroType>{SuperHeroType::Hulk, SuperHeroType::Ironman}));
  EXPECT_EQ(Warnings(log), 0);
}

// The segment also holds decoys under the default names: a direct Start and End, and a second
// image, Spare. A look-up that overwrote authored values would pick End at z 0 instead of
// Joints/Out at z 20.
TEST_F(LevelHelpers, AuthoredReferencesAreKept) {
  Platform::GameObject* segment = Make(R"({
    "components": [{"type": "LevelMakerHelper", "startPoint": "Joints/In", "endPoint": "Joints/Out",
                    "indicatorImages": ["Canvas/Main"]}],
    "children": [
      {"name": "Start"}, {"name": "End"},
      {"name": "Joints", "children": [{"name": "In"}, {"name": "Out", "position": [0, 0, 20]}]},
      {"name": "Canvas", "children": [
        {"name": "Main", "components": [{"type": "Image"}]}, {"name": "Spare", "components": [{"type": "Image"}]}]}
    ]})");
  auto* helper = segment->GetComponent<LevelMakerHelper>();
  EXPECT_EQ(helper->startPoint.Get(), segment->transform().Find("Joints/In"));
  EXPECT_EQ(helper->endPoint->position().z, 20);
  // One authored entry is enough to keep the list as it is; Spare is not added to it.
  ASSERT_EQ(helper->indicatorImages.size(), 1u);
  EXPECT_EQ(helper->indicatorImages[0]->name(), "Main");
}

TEST_F(LevelHelpers, ACanvasWithoutImagesIsReportedAndASegmentWithoutCanvasIsNot) {
  struct Case {
    const char* json;
    // The first case has a canvas whose only child carries no Image, which gives one warning. The
    // second has no canvas at all, which gives none.
    int warnings;
  } cases[] = {
      {R"({"components": [{"type": "LevelMakerHelper"}],
           "children": [{"name": "Canvas", "active": false, "children": [{"name": "Frame"}]}]})", 1},
      {R"({"components": [{"type": "LevelMakerHelper"}], "children": [{"name": "Start"}, {"name": "End"}]})", 0},
  };
  for (const Case& c : cases) {
    // A new sink for each case keeps the first case's warning out of the second count.
    Platform::CaptureSink log;
    Platform::GameObject* segment = Make(c.json);
    EXPECT_TRUE(segment->GetComponent<LevelMakerHelper>()->indicatorImages.empty());
    EXPECT_EQ(Warnings(log), c.warnings) << c.json;
  }
}

// Adds a course object carrying the LevelHelper under test. Segments become its children in the
// order the test creates them, and that order decides which one counts as first and which as last.
struct CourseParent : LevelHelpers {
  CourseParent() : course(Platform::GameObject::Create("LevelHelper")), helper(course->AddComponent<LevelHelper>()) {}
  // A segment with the given optional points, laid under the course.
  Platform::GameObject* Segment(bool start, bool finish, float z = 0) {
    // The children array is left open here so that the optional points can be appended; the
    // closing "]}" ends both the array and the object.
    std::string json = R"({"components": [{"type": "LevelMakerHelper"}], "children": [{"name": "Start"}, {"name": "End"})";
    if (start) json += R"(, {"name": "Player_Start_Position", "position": [0, 0, 2]})";
    if (finish) json += R"(, {"name": "Final_Point", "position": [0, 0, 12]})";
    json += "]}";
    Platform::GameObject* segment = Make(json.c_str(), &course->transform());
    segment->transform().SetPosition({0, 0, z});
    return segment;
  }
  // `course` has to stay declared before `helper`, whose initializer adds the component to it.
  Platform::GameObject* course;
  LevelHelper* helper;
};

TEST_F(CourseParent, StartOfTheFirstSegmentAndFinishOfTheLast) {
  Platform::GameObject* first = Segment(true, false, 0);
  Segment(true, true, 30);  // a middle segment's points are not used
  Platform::GameObject* last = Segment(false, true, 60);
  helper->SetStartandFinishPoints();
  EXPECT_EQ(helper->startPoint.Get(), first->transform().Find("Player_Start_Position"));
  EXPECT_EQ(helper->finishPoint.Get(), last->transform().Find("Final_Point"));
  // The last segment lies at z 60 and its Final_Point 12 further on, which makes 72. The middle
  // segment's point would give 42.
  EXPECT_EQ(helper->finishPoint->position().z, 72);
}

TEST_F(CourseParent, PointsTheEndSegmentsLackAreLeftEmpty) {
  helper->SetStartandFinishPoints();  // no course at all
  EXPECT_FALSE(helper->startPoint);
  EXPECT_FALSE(helper->finishPoint);

  Platform::GameObject::Create("Decoration", &course->transform());  // a child without a helper comes first
  // This segment has a start point but is only the second child, so startPoint stays empty. It is
  // also the last child and has no Final_Point, so finishPoint stays empty too.
  Segment(true, false);
  helper->SetStartandFinishPoints();
  EXPECT_FALSE(helper->startPoint);
  EXPECT_FALSE(helper->finishPoint);
}

// Destroy takes effect only at the end of the frame, so at the second call the course has four
// children: two old, then two new. Going by child order alone would give the old first segment's
// start point, so segments marked for destruction have to be passed over.
TEST_F(CourseParent, AReplayBuiltBeforeTheOldCourseIsGoneTakesTheNewPoints) {
  Platform::GameObject* oldFirst = Segment(true, false);
  Platform::GameObject* oldLast = Segment(false, true, 30);
  helper->SetStartandFinishPoints();
  Platform::Destroy(oldFirst);
  Platform::Destroy(oldLast);
  Platform::GameObject* newFirst = Segment(true, false);
  Platform::GameObject* newLast = Segment(false, true, 30);
  helper->SetStartandFinishPoints();  // same frame: the old segments are still children
  EXPECT_EQ(helper->startPoint.Get(), newFirst->transform().Find("Player_Start_Position"));
  EXPECT_EQ(helper->finishPoint.Get(), newLast->transform().Find("Final_Point"));
  // The step removes the old segments. References into them would test false afterwards, so this
  // shows that both points belong to the new course.
  driver.Step();
  EXPECT_TRUE(helper->startPoint && helper->finishPoint);
}

// Low-memory settings of the interface switch a segment's effects and decoration off at its
// first frame.
TEST_F(LevelHelpers, EffectsAndDecorationFollowTheInterfacesQualitySwitches) {
  for (bool allowed : {true, false}) {
    // Each pass gets its own engine, so the interface object and its switches from the first pass
    // are gone in the second.
    Platform::Engine e;
    Platform::HeadlessDriver d{e};
    auto* ui = e.CreateObject("UI")->AddComponent<UIManager>();
    // The switches are set before the segment exists, because it reads them in its first frame,
    // which the single Step below runs.
    ui->canPlayParticles = allowed;
    ui->canShowBg = allowed;
    prefabs.emplace_back("Segment", Json::parse(kFullSegment));
    Platform::GameObject* segment = prefabs.back().Instantiate();
    d.Step();
    Platform::Transform& t = segment->transform();
    EXPECT_EQ(t.Find("Fire")->gameObject().activeSelf(), allowed);
    // The parent, Hidden, is inactive in both passes, so only the object's own flag can show
    // whether the switch reached it.
    EXPECT_EQ(t.Find("Hidden/Smoke")->gameObject().activeSelf(), allowed);
    EXPECT_EQ(t.Find("BG")->gameObject().activeSelf(), allowed);
  }
}

}  // namespace
