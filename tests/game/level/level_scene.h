// A race scene whose course comes from the level builder: the racer test scene with no forms
// of its own, a course parent, and a build from the given level list and segment templates.
#pragma once

#include <algorithm>
#include <vector>

#include "game/data/LevelData.h"
#include "game/level/LevelHelper.h"
#include "game/data/Enums.h"
#include "game/level/LevelMakerManager.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Prefab.h"
#include "support/RaceScene.h"

namespace CourseTests {

inline LevelData MakeLevel(std::vector<SuperHeroType> forms, std::vector<PlatformType> platforms) {
  LevelData data;
  data.level.superHeroes = std::move(forms);
  data.level.platforms = std::move(platforms);
  return data;
}

struct LevelScene {
  explicit LevelScene(bool rivals = true, std::uint64_t seed = 1) : scene({}, rivals, seed) {}

  // Creates the scene objects (first frame included), then builds the course.
  void Build(std::vector<LevelData> list, std::vector<const Platform::Prefab*> templates) {
    scene.Build();
    course = scene.engine.CreateObject("Course")->AddComponent<LevelHelper>();
    scene.builder->levelHelper = course;
    scene.builder->levelsData = std::move(list);
    scene.builder->segmentTemplates = std::move(templates);
    Rebuild();
  }
  // A level of road, `kind`, road and finish line offering `forms`, from `library`'s templates.
  void BuildAround(const Platform::ContentLibrary& library, PlatformType kind, std::vector<SuperHeroType> forms) {
    LevelData level = MakeLevel(std::move(forms), {PlatformType::LongRoad, kind, PlatformType::LongRoad,
                                                   PlatformType::FinishPoint});
    std::vector<const Platform::Prefab*> templates;
    for (PlatformType t : {PlatformType::LongRoad, kind, PlatformType::FinishPoint})
      templates.push_back(library.GetPrefab(EnumName(t)));
    Build({level, level}, templates);
  }
  void Rebuild() {
    scene.builder->GenerateLevelSoBasedAtOnce();
    // In the game the builder runs before the racers' first frame, where they read the
    // offered forms; here the racers came first.
    for (auto* r : scene.rivals) TakeOfferedForms(*r);
    TakeOfferedForms(*scene.player);
  }

  Tests::RaceScene scene;
  LevelHelper* course = nullptr;

 private:
  void TakeOfferedForms(TX::Structure::SuperHeroController& racer) const {
    const auto& forms = scene.builder->availableSuperHeroes;
    racer.availableSuperHeroes = forms;
    racer._isBatmanAvailable = std::find(forms.begin(), forms.end(), SuperHeroType::Batman) != forms.end();
  }
};

}  // namespace CourseTests
