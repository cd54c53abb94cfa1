// The description every course segment template carries on its root: the entry and exit
// joints the builder lays segments end to end by, the points where a level may start and
// end, the hint canvas with the forms best suited to the segment, and the decoration and
// effects that the low-memory settings switch off.
//
// Templates may name every reference; those left unset are looked up by name inside the
// segment when it is created (Awake), before any race frame:
//   startPoint             child "Start"
//   endPoint               child "End" (where the next segment begins)
//   playerSpawnPosition    child "Player_Start_Position" (read on a level's first segment)
//   levelCompletePosition  child "Final_Point" (read on a level's last segment)
//   canvasObject           child "Canvas"
//   indicatorImages        every Image under the canvas, inactive ones included
//   bg                     child "BG"
//   particles              every particle system in the segment, inactive ones included
// The helper sits on the template root, so decoration and effects are looked for inside the
// segment: outside it are the other segments of the course.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Platform {
class Image;
class ParticleSystem;
}  // namespace Platform

class LevelMakerHelper : public Platform::Behaviour {
 public:
  Platform::Ref<Platform::Transform> startPoint;
  Platform::Ref<Platform::Transform> endPoint;
  Platform::Ref<Platform::Transform> playerSpawnPosition;
  Platform::Ref<Platform::Transform> levelCompletePosition;
  Platform::Ref<Platform::GameObject> canvasObject;
  std::vector<SuperHeroType> topPerformerSuperHeroes;  // best first
  std::vector<Platform::Ref<Platform::Image>> indicatorImages;
  Platform::Ref<Platform::GameObject> bg;
  std::vector<Platform::Ref<Platform::ParticleSystem>> particles;

  std::string_view TypeName() const override { return "LevelMakerHelper"; }
  void Reflect(Platform::FieldReader& f) override;
  void Awake() override { FindMissingReferences(); }
  // Effects and decoration follow the interface's quality switches (lowered on low memory).
  void Start() override;

  // Fills every reference that is still unset from the segment's own objects (see above).
  // A canvas without any image is reported with a warning.
  void FindMissingReferences();
};
