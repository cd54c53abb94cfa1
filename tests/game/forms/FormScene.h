// A race scene for one form's test: the level offers Boy and the forms under test, the
// player's racer starts as Boy and takes the form under test once the race runs.
#pragma once

#include <vector>

#include "FormCourse.h"
#include "support/RaceScene.h"

namespace FormsTest {

class FormScene {
 public:
  explicit FormScene(std::vector<SuperHeroType> forms, bool rivals = false)
      : scene(WithBoy(std::move(forms)), rivals), course(scene.course, scene.engine) {}

  Tests::RaceScene scene;
  FormCourse course;

  TX::Structure::SuperHeroController& player() { return *scene.player; }
  float z() { return scene.player->transform().position().z; }
  float y() { return scene.player->transform().position().y; }

  // Builds the scene, starts the race and switches the player to `form`.
  void Start(SuperHeroType form) {
    scene.Build();
    scene.StartRace();
    if (form != SuperHeroType::Boy) scene.player->ChangeSuperHero(form);
  }
  template <class T> T& Form(SuperHeroType type) { return *static_cast<T*>(scene.Form(*scene.player, type)); }
  Platform::Animator& Anim() { return *scene.Animator(*scene.player); }
  void Run(double seconds) { scene.driver.RunSeconds(seconds); }
  bool RunUntil(const std::function<bool()>& done, double seconds) { return scene.RunUntil(done, seconds); }

 private:
  static std::vector<SuperHeroType> WithBoy(std::vector<SuperHeroType> forms) {
    if (forms.empty() || forms.front() != SuperHeroType::Boy) forms.insert(forms.begin(), SuperHeroType::Boy);
    return forms;
  }
};

}  // namespace FormsTest
