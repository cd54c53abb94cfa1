// The 80 segment templates of the shipped content: one per kind, and the anatomy that the
// builder and the racers' casts rely on (docs/content.md, "Segment templates").
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "game/data/PlatformDetection.h"
#include "game/level/LevelMakerHelper.h"
#include "game/presentation/CameraFollower.h"
#include "game/racers/GreenLanternController.h"
#include "game/racers/PlayerOnLaddersMove.h"
#include "game/racers/SuperHeroController.h"
#include "game/level/course_content.h"
#include "platform/animation/AnimatorController.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"

namespace {

using namespace CourseTests;
using Platform::Vector3;

const std::set<std::string> kHandledTags = {"Untagged",     "WallClimb",    "Ladder",         "HeroFailed",
                                            "Sand",         "DeathAvoid",   "Enemy",          "Destroyables",
                                            "SteelGate",    "HulkAttackArea", "IcePatch"};
constexpr float kLanes[] = {-6, -2, 2, 6};

std::vector<PlatformType> Kinds() {
  std::vector<PlatformType> kinds;
  for (PlatformType kind : EnumTraits<PlatformType>::values)
    if (kind != PlatformType::None) kinds.push_back(kind);
  return kinds;
}

bool IsClimbFamily(const Family& f) { return f.name == "Walls to climb" || f.name == "Ladders"; }

struct SegmentTemplates : ShippedCourse {
  Platform::Engine engine;
  Platform::HeadlessDriver driver{engine};

  void SetUp() override {
    ASSERT_EQ(loadErrors, "");
    ASSERT_EQ(docProblem, "");
  }
  // A copy of the kind's template at the origin, seen by casts at once.
  Platform::GameObject* Build(PlatformType kind) {
    const Platform::Prefab* prefab = library().GetPrefab(EnumName(kind));
    if (!prefab) return nullptr;
    Platform::GameObject* segment = prefab->Instantiate();
    Platform::Physics::SyncTransforms();
    return segment;
  }
  void Remove(Platform::GameObject* segment) {
    if (segment) engine.DestroyImmediate(*segment);
  }
};

TEST_F(SegmentTemplates, EveryKindButNoneHasExactlyOneTemplateNamedLikeIt) {
  namespace fs = std::filesystem;
  std::set<std::string> files;
  for (const auto& entry : fs::directory_iterator(fs::path(CAPELINE_CONTENT_DIR) / "prefabs" / "segments")) {
    std::string stem = entry.path().stem().string();
    PlatformType kind{};
    EXPECT_TRUE(ParseEnum(stem, kind) && kind != PlatformType::None) << stem << " names no segment kind";
    files.insert(stem);
  }
  for (PlatformType kind : Kinds()) EXPECT_TRUE(files.count(std::string(EnumName(kind)))) << EnumName(kind);
  EXPECT_EQ(files.size(), 80u);
  EXPECT_EQ(library().GetPrefab("None"), nullptr);
}

TEST_F(SegmentTemplates, JointsRunAlongZFromTheOriginAndStartAndFinishPointsSitWhereLevelsNeedThem) {
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    auto* helper = segment->GetComponent<LevelMakerHelper>();
    ASSERT_NE(helper, nullptr);
    ASSERT_TRUE(helper->startPoint && helper->endPoint);
    Vector3 start = helper->startPoint->position(), end = helper->endPoint->position();
    EXPECT_EQ(start, Vector3(0, 0, 0));
    EXPECT_EQ(end.x, 0);
    EXPECT_GT(end.z, start.z);
    EXPECT_GE(end.z - start.z, 15);  // a segment is 15 to 60 long
    EXPECT_LE(end.z - start.z, 60);
    // The builder reads the start on a level's first segment and the finish on its last.
    EXPECT_EQ(static_cast<bool>(helper->playerSpawnPosition), IsPlainRoad(kind));
    EXPECT_EQ(static_cast<bool>(helper->levelCompletePosition), kind == PlatformType::FinishPoint);
    if (helper->playerSpawnPosition) {
      // Room for the computer racers, placed 7, 14 and 21 ahead of the player.
      EXPECT_GE(end.z - helper->playerSpawnPosition->position().z, IsPlainRoad(kind) && kind == PlatformType::SmallRoad ? 13 : 25);
    }
    Remove(segment);
  }
}

// Every marker sits on a collider of the layer that is cast against for it; the kind's own
// markers carry its family's category; composite kinds add only their base building's markers.
TEST_F(SegmentTemplates, MarkersSitOnTheRightCollidersWithTheFamilysCategory) {
  const int platform = GameLayers::Platform;
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    const Family& family = FamilyOf(kind);
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    bool ownFloor = false, ownFront = false;
    for (PlatformDetection* marker : segment->GetComponentsInChildren<PlatformDetection>(true)) {
      Platform::GameObject& object = marker->gameObject();
      SCOPED_TRACE(object.name());
      auto* collider = object.GetComponent<Platform::Collider>();
      ASSERT_NE(collider, nullptr) << "a marker is read from the collider a cast hits";
      PlatformType type = marker->platformType;
      if (type == kind) {
        EXPECT_EQ(marker->platformCategory, family.category);
      } else if (type == PlatformType::SmallRoad) {
        EXPECT_EQ(marker->platformCategory, BehaviorType::Running);
      } else {
        // A composite climbs its base building first.
        const Family& base = FamilyOf(type);
        EXPECT_TRUE(IsClimbFamily(base) && !IsClimbFamily(family)) << EnumName(type);
        EXPECT_EQ(marker->platformCategory, base.category);
      }
      if (GameLayers::GroundMask & GameLayers::Mask(object.layer())) {
        if (collider->isTrigger()) {
          // A marker only a racer coming down from the air reads: the ray down of one on the
          // road starts 1 above its feet, below the sheet.
          EXPECT_GT(collider->bounds().min().y, 1.1f) << "floors are stood on";
        } else {
          ownFloor = ownFloor || type == kind;
        }
      } else if (object.layer() == platform) {
        EXPECT_TRUE(collider->isTrigger()) << "detectors are volumes racers run into";
        EXPECT_TRUE(marker->stoppingPoint) << "the cast ahead ignores a marker without a stopping point";
        ownFront = ownFront || type == kind;
      } else {
        EXPECT_TRUE(collider->isTrigger());
        EXPECT_TRUE(object.CompareTag("DeathAvoid") || object.CompareTag("HulkAttackArea") ||
                    object.layer() == GameLayers::Water)
            << "tag " << object.tag() << " on layer " << object.layer();
      }
    }
    EXPECT_TRUE(ownFloor) << "a floor the ray down reads as this kind";
    if (!IsPlainRoad(kind) && kind != PlatformType::FinishPoint) {
      EXPECT_TRUE(ownFront) << "a detector ahead";
    }
    for (Platform::Transform* t : segment->GetComponentsInChildren<Platform::Transform>(true))
      EXPECT_TRUE(kHandledTags.count(t->tag())) << t->name() << " is tagged " << t->tag();
    Remove(segment);
  }
}

TEST_F(SegmentTemplates, HintCanvasIsOffAndNamesTheFamilysBestFormFirst) {
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    auto* helper = segment->GetComponent<LevelMakerHelper>();
    ASSERT_TRUE(helper->canvasObject);
    EXPECT_FALSE(helper->canvasObject->activeSelf());
    EXPECT_FALSE(helper->indicatorImages.empty());
    EXPECT_TRUE(helper->bg);
    const std::vector<SuperHeroType>& best = helper->topPerformerSuperHeroes;
    ASSERT_FALSE(best.empty());
    EXPECT_LE(best.size(), 3u);
    EXPECT_EQ(best.front(), FamilyOf(kind).best);
    for (std::size_t i = 0; i < best.size(); ++i) {
      EXPECT_NE(best[i], SuperHeroType::Superman) << "never offered by a level";
      EXPECT_GT(Speed(best[i], kind), 0) << EnumName(best[i]);
      if (i) {
        EXPECT_LE(Speed(best[i], kind), Speed(best[i - 1], kind)) << "best first";
      }
    }
    Remove(segment);
  }
}

// In every lane a racer running towards a stopping point sees the detector 4 units before
// the stop, still sees it where it stops (0.6 short, 1.5 on a wall), and stands there on a
// floor of the detector's kind, so it stops even when the cast ahead misses.
TEST_F(SegmentTemplates, RacersSeeEveryStoppingPointInTimeInEveryLane) {
  const std::uint32_t front = GameLayers::Mask(GameLayers::Platform), below = GameLayers::GroundMask;
  constexpr float radius = 0.3f;
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    for (PlatformDetection* marker : segment->GetComponentsInChildren<PlatformDetection>(true)) {
      if (marker->gameObject().layer() != GameLayers::Platform) continue;
      SCOPED_TRACE(marker->gameObject().name());
      Vector3 stop = marker->stoppingPoint->position();
      for (float x : kLanes) {
        for (float back : {4.0f, 1.5f, 0.6f}) {
          Platform::RaycastHit hit;
          Vector3 racer{x, stop.y + 1, stop.z - back};
          ASSERT_TRUE(Platform::Physics::SphereCast(racer, radius, Vector3::Forward(), hit, 15, front))
              << "lane " << x << ", " << back << " before the stop";
          auto* seen = hit.collider->GetComponent<PlatformDetection>();
          ASSERT_NE(seen, nullptr);
          EXPECT_EQ(seen->platformType, marker->platformType) << "lane " << x;
        }
        Platform::RaycastHit floor;
        ASSERT_TRUE(Platform::Physics::Raycast({x, stop.y + 1, stop.z - 0.6f}, Vector3::Down(), floor, 8, below));
        auto* under = floor.collider->GetComponent<PlatformDetection>();
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->platformType, marker->platformType) << "lane " << x;
      }
    }
    Remove(segment);
  }
}

// Looking straight down anywhere on the course finds a surface with a marker: a floor, a roof,
// the water's bed or the bottom of a pit, so the ray down always knows the segment.
TEST_F(SegmentTemplates, EveryPointOfEveryLaneHasAMarkedSurfaceBelow) {
  const std::uint32_t below = GameLayers::GroundMask;
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    float length = segment->GetComponent<LevelMakerHelper>()->endPoint->position().z;
    for (float x : kLanes) {
      for (float z = 0.25f; z < length; z += 0.5f) {
        Platform::RaycastHit hit;
        ASSERT_TRUE(Platform::Physics::Raycast({x, 40, z}, Vector3::Down(), hit, 80, below)) << x << ", " << z;
        EXPECT_NE(hit.collider->GetComponent<PlatformDetection>(), nullptr) << hit.collider->name() << " at " << z;
      }
    }
    Remove(segment);
  }
}

// The flyers hold low over low ground and high over the rest: whatever a racer stands on at
// street level (roads, ramps, steps, sand, planks) is low ground, and flat roofs and the tops
// of obstacles well above the street are not, so a flyer comes down after a building and
// stays over the things it flies over.
TEST_F(SegmentTemplates, StreetLevelIsLowGroundAndRoofsAreNot) {
  constexpr float kLevel = 0.6f, kRoof = 5;
  for (PlatformType kind : Kinds()) {
    SCOPED_TRACE(EnumName(kind));
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    auto* helper = segment->GetComponent<LevelMakerHelper>();
    float end = helper->endPoint->position().y, length = helper->endPoint->position().z;
    float streetLow = std::min(0.0f, end) - kLevel, streetHigh = std::max(0.0f, end) + kLevel;
    for (float x : kLanes) {
      for (float z = 0.25f; z < length; z += 0.5f) {
        Platform::RaycastHit hit;
        ASSERT_TRUE(Platform::Physics::Raycast({x, 40, z}, Vector3::Down(), hit, 80, GameLayers::GroundMask));
        int layer = hit.collider->gameObject().layer();
        if (hit.point.y >= streetLow && hit.point.y <= streetHigh) {
          EXPECT_EQ(layer, GameLayers::LowGround) << hit.collider->name() << " at " << x << ", " << z;
        } else if (hit.point.y > streetHigh + kRoof && hit.normal.y > 0.99f) {
          EXPECT_EQ(layer, GameLayers::Ground) << hit.collider->name() << " at " << x << ", " << z;
        }
      }
    }
    Remove(segment);
  }
}

// The wall or ladder triggers of a segment (none on a segment without a climb).
std::vector<Platform::Collider*> ClimbTriggers(Platform::GameObject& segment) {
  std::vector<Platform::Collider*> triggers;
  for (Platform::Collider* c : segment.GetComponentsInChildren<Platform::Collider>(true))
    if (c->gameObject().CompareTag("WallClimb") || c->gameObject().CompareTag("Ladder")) triggers.push_back(c);
  return triggers;
}

// A climb ends with a step over the top, still inside the trigger: it is left only when the
// racer runs on over the roof, so the end of the climb is not cut short. It is left there above
// the height at which leaving a wall's trigger counts as a fall (2 below its top).
TEST_F(SegmentTemplates, ClimbTriggersCoverTheStepOverTheTopAndNoMore) {
  using TX::Structure::PlayerOnLaddersMove;
  using TX::Structure::SuperHeroController;
  constexpr float kRacerHeight = 2;
  for (PlatformType kind : Kinds()) {
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    for (Platform::Collider* trigger : ClimbTriggers(*segment)) {
      SCOPED_TRACE(std::string(EnumName(kind)) + " " + trigger->name());
      EXPECT_TRUE(trigger->isTrigger());
      Platform::Transform* top = nullptr;
      float stepOver = 0;
      if (auto* wall = trigger->GetComponent<CameraFollower>()) {
        top = wall->humanClimbHeight.Get();
        stepOver = SuperHeroController::kWallStepOver;
      } else if (auto* ladder = trigger->GetComponent<PlayerOnLaddersMove>()) {
        top = ladder->humanClimbHeight.Get();
        stepOver = SuperHeroController::kLadderStepOver;
      }
      ASSERT_NE(top, nullptr);
      float triggerTop = trigger->bounds().max().y;
      EXPECT_GT(triggerTop, top->position().y + stepOver);
      EXPECT_LE(triggerTop, top->position().y + SuperHeroController::kWallStepOver + kRacerHeight);
      EXPECT_LE(trigger->bounds().min().y, 0.0f) << "reached from the road";
    }
    Remove(segment);
  }
}

// A building is climbed, its roof run and a ramp taken back down to the road: no drop on the
// way that a racer at full speed would fly past the next segment over. The one gap allowed is
// the glide gap between the back of a roof and its ramp: at most 5 units, the ramp's top at
// most 0.5 below the roof (a runner crosses it in the air in a moment), and a fall volume in
// it for whoever comes too slowly. Anyone who leaves the way up and over (into a wall, through
// a roof) falls into a fall volume under the whole segment, deep enough that the bridge
// builder, looking 35 units down, never takes a roof or the road for a fall.
TEST_F(SegmentTemplates, BuildingsComeDownByRampsAndCatchWhateverFallsOffThem) {
  const std::uint32_t below = GameLayers::GroundMask, fall = GameLayers::Mask(GameLayers::Fall);
  constexpr float kStep = 0.5f, kLargestDrop = 2.5f;  // a step down into a rooftop pool
  constexpr float kGlideGap = 5, kRampBelowRoof = 0.5f;
  int gaps = 0;
  for (PlatformType kind : Kinds()) {
    Platform::GameObject* segment = Build(kind);
    ASSERT_NE(segment, nullptr);
    if (ClimbTriggers(*segment).empty()) {
      Remove(segment);
      continue;
    }
    SCOPED_TRACE(EnumName(kind));
    Vector3 end = segment->GetComponent<LevelMakerHelper>()->endPoint->position();
    for (float x : kLanes) {
      float previous = 0;
      float ledge = 0, gapFrom = -1, gapTo = -10;  // the roof's height and where its gap began and ended
      for (float z = kStep / 2; z < end.z; z += kStep) {
        Platform::RaycastHit surface, death;
        ASSERT_TRUE(Platform::Physics::Raycast({x, 40, z}, Vector3::Down(), surface, 80, below)) << x << ", " << z;
        if (gapFrom < 0 && surface.point.y < previous - kLargestDrop) {
          gapFrom = z;
          ledge = previous;
          if (x == kLanes[0]) ++gaps;
        }
        bool inGap = gapFrom >= 0 && surface.point.y < ledge - kLargestDrop;
        if (gapFrom >= 0 && !inGap) {
          EXPECT_LE(z - gapFrom, kGlideGap + kStep) << "a gap " << z - gapFrom << " wide at " << x << ", " << gapFrom;
          EXPECT_GE(surface.point.y, ledge - kRampBelowRoof - kStep) << "the ramp after the gap at " << x << ", " << z;
          gapFrom = -1;
          gapTo = z;
        }
        if (inGap) {
          ASSERT_TRUE(Platform::Physics::Raycast({x, ledge - 0.5f, z}, Vector3::Down(), death, ledge, fall))
              << "nothing in the gap to catch a racer at " << x << ", " << z;
          EXPECT_TRUE(death.collider->isTrigger() && death.collider->gameObject().CompareTag("HeroFailed"));
          continue;
        }
        previous = surface.point.y;
        ASSERT_TRUE(Platform::Physics::Raycast({x, 40, z}, Vector3::Down(), death, 200, fall)) << x << ", " << z;
        EXPECT_TRUE(death.collider->isTrigger() && death.collider->gameObject().CompareTag("HeroFailed"));
        // (the ramp's upper end leans back over the gap, where the bridge builder is right to
        // see a fall)
        Vector3 lookout = surface.point + Vector3{0, 1, 0};
        EXPECT_TRUE(z - gapTo < 1 || !Platform::Physics::Raycast(lookout, Vector3::Down(), death,
                                                                  TX::Structure::GreenLanternController::kCastLength, fall))
            << x << ", " << z;
      }
      EXPECT_LT(gapFrom, 0) << "the gap never ends";
      EXPECT_NEAR(previous, end.y, 0.5f) << "down at the road by the end";
    }
    Remove(segment);
  }
  EXPECT_GT(gaps, 0);
}

// A ladder is climbed by the form's own climbing animation: its rise per second is a seventh
// of the form's Ladders speed (docs/content.md), so the speed table says who climbs fastest.
// Forms without the climbing state do not climb: they fly over or are pushed back.
TEST_F(SegmentTemplates, EachFormClimbsALadderAtItsLaddersSpeed) {
  constexpr float kLadderPace = 7;
  const std::set<SuperHeroType> kNoClimb = {SuperHeroType::Ironman, SuperHeroType::Superman, SuperHeroType::Hulk};
  for (SuperHeroType form : EnumTraits<SuperHeroType>::values) {
    SCOPED_TRACE(EnumName(form));
    std::vector<Platform::ContentError> errors;
    auto animator = Platform::AnimatorController::Load(library(), EnumName(form), errors);
    ASSERT_TRUE(animator) << "no animator";
    int state = animator->FindState(0, "Climbing Ladder");
    EXPECT_EQ(state < 0, kNoClimb.contains(form));
    if (state < 0) continue;
    const auto& climb = animator->layers()[0].states[static_cast<std::size_t>(state)];
    float rise = climb.RootMotionDelta(0, 1).y * climb.speed / climb.length;
    for (PlatformType kind : FamilyOf(PlatformType::L_Building_Set_A).kinds)
      EXPECT_NEAR(rise, Speed(form, kind) / kLadderPace, 1e-3) << EnumName(kind);
  }
}

}  // namespace
