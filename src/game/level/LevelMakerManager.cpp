/*
 * Builds a playable level: picks the level list and index, gives the racers their hero forms and
 * skins, lays the segments end to end and places the racers at the start. Awake replaces
 * levelsData with the list the experiments choose, and later steps read only that one. The order
 * matters: forms must exist before they are dressed, availableSuperHeroes must be set before hints
 * are shown, and the course must be laid before its start point is read. Saved preferences supply
 * the level index, hero levels and skin records, and the chosen index is written back.
 */
#include "game/level/LevelMakerManager.h"

#include <algorithm>

#include "game/data/GameManager.h"
#include "game/data/Prefs.h"
#include "game/level/LevelHelper.h"
#include "game/level/LevelMakerHelper.h"
#include "game/level/LevelManager.h"
#include "game/racers/EnemyAIManager.h"
#include "game/racers/SuperHero.h"
#include "game/racers/SuperHeroController.h"
#include "game/ui/UIManager.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/content/Prefab.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"

using AddOns::Prefs;
using AddOns::SaturatingAdd;
using TX::Structure::SuperHeroController;

namespace {

constexpr std::string_view kUpdateLevelTexts = "UpdateLevelTexts";
constexpr std::size_t kHintForms = 3;  // the hint considers the first three best forms

// A level list authored as an array of LevelData asset names; false when it was reported.
bool ReadLevelList(Platform::FieldReader& f, std::string_view key, std::vector<LevelData>& list) {
  const auto& json = f.json();
  auto it = json.find(key);
  // An absent key is no error: the list keeps what it held.
  if (it == json.end()) return true;
  std::string path = f.KeyPath(key);
  if (!it->is_array()) return f.Fail(path, "an array of level data asset names"), false;
  if (!f.library()) return f.Fail(path, "level data read from content"), false;
  list.clear();
  bool read = true;
  std::vector<Platform::ContentError> errors;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& name = (*it)[i];
    std::string at = path + "[" + std::to_string(i) + "]";
    if (!name.is_string()) {
      f.Fail(at, "a level data asset name (text)");
      // Reading goes on so that every bad entry is reported in one pass. The skipped entry shifts
      // those after it: if entry 1 of three is bad, entry 2 ends up at index 1. The false result
      // tells the caller not to rely on the indices.
      read = false;
      continue;
    }
    LevelData data;
    // The error list is reused between entries, so it is emptied to keep an earlier entry's error
    // out of this report.
    errors.clear();
    if (!f.library()->Read(name.get<std::string>(), data, errors)) {
      f.Fail(at, "a readable level data asset: " + (errors.empty() ? std::string() : f.library()->Describe(errors.front())));
      read = false;
      continue;
    }
    list.push_back(std::move(data));
  }
  return read;
}

// False when it was reported.
bool ReadTemplates(Platform::FieldReader& f, std::vector<const Platform::Prefab*>& templates) {
  const auto& json = f.json();
  auto it = json.find("segmentTemplates");
  if (it == json.end()) return true;
  std::string path = f.KeyPath("segmentTemplates");
  if (!it->is_array()) return f.Fail(path, "an array of segment prefab names"), false;
  // Cleared only once the value is known to be an array, so a malformed value leaves the earlier
  // templates in place.
  templates.clear();
  bool read = true;
  for (std::size_t i = 0; i < it->size(); ++i) {
    const auto& name = (*it)[i];
    const Platform::Prefab* prefab =
        name.is_string() && f.library() ? f.library()->GetPrefab(name.get<std::string>()) : nullptr;
    if (!prefab) {
      f.Fail(path + "[" + std::to_string(i) + "]", "the name of a segment prefab");
      read = false;
      continue;
    }
    templates.push_back(prefab);
  }
  return read;
}

bool Contains(const std::vector<SuperHeroType>& forms, SuperHeroType form) {
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

// The skinned mesh of a form's first skin model.
Platform::SkinnedMeshRenderer* SkinMesh(const Platform::Ref<Platform::GameObject>& skin) {
  return skin ? skin->GetComponentInChildren<Platform::SkinnedMeshRenderer>(true) : nullptr;
}

}  // namespace

void LevelMakerManager::Reflect(Platform::FieldReader& f) {
  const std::pair<std::string_view, std::vector<LevelData>*> lists[] = {
      {"levelsData", &levelsData},
      {"smallerLevelDatas", &smallerLevelDatas},
      {"fasterProgressionLevelDatas1", &fasterProgressionLevelDatas1},
      {"fasterProgressionLevelDatas2", &fasterProgressionLevelDatas2},
      {"fasterProgressionLevelDatas3", &fasterProgressionLevelDatas3}};
  std::vector<bool> listsRead;
  for (const auto& [key, list] : lists) {
    // Any experiment may choose any list, so each needs a level after its placeholder.
    listsRead.push_back(ReadLevelList(f, key, *list));
    // This also catches a list whose key is absent and which is still too short. A list that
    // failed to read has been reported already and is not reported twice.
    if (listsRead.back() && f.library() && list->size() < 2)
      f.Fail(f.KeyPath(key), "a list of level data asset names with at least one level after the placeholder at index 0");
  }
  // Templates must be read before the levels are checked, because Template searches
  // segmentTemplates. The check runs only for lists given in the same asset as the templates, and
  // reports at most one missing template per level.
  if (ReadTemplates(f, segmentTemplates) && f.json().contains("segmentTemplates"))
    for (std::size_t l = 0; l < std::size(lists); ++l) {
      const auto& [key, list] = lists[l];
      // Index 0 is never built.
      for (std::size_t i = 1; listsRead[l] && f.json().contains(key) && i < list->size(); ++i)
        for (PlatformType type : (*list)[i].level.platforms)
          if (!Template(type)) {
            f.Fail(f.KeyPath(key) + "[" + std::to_string(i) + "]",
                   "a level whose segments all have a template in \"segmentTemplates\" (" + std::string(EnumName(type)) +
                       " has none)");
            break;
          }
    }
  f("levelHelper", levelHelper)("availableSuperHeroes", availableSuperHeroes)("aIManager", aIManager)(
      "useTestLevel", useTestLevel)("testLevel", testLevel);
  Platform::MaterialLibrary().Read(f, "basicMaterial", basicMaterial);
  Platform::MaterialLibrary().Read(f, "variationMaterial", variationMaterial);
  Platform::MaterialLibrary().Read(f, "aIVariationMaterials", aIVariationMaterials);
}

void LevelMakerManager::Awake() {
  instance = this;
  // Registered before the level is built, because the build schedules this call by its name.
  RegisterCall(std::string(kUpdateLevelTexts), [this] { UpdateLevelTexts(); });
  // From here on levelsData is the chosen list. Without an experiment the function returns
  // levelsData itself, and the assignment changes nothing.
  levelsData = ListOfExperiments();
  useAI = true;
  if (aIManager) aIManager->gameObject().SetActive(true);
  uIManager = UIManager::Instance;
  if (levelHelper && !levelsData.empty()) GenerateLevelSoBasedAtOnce();
}

void LevelMakerManager::OnDestroy() {
  // A newer manager may already have taken over the pointer; it must not be cleared by the old
  // one.
  if (instance == this) instance = nullptr;
}

const std::vector<LevelData>& LevelMakerManager::ListOfExperiments() const {
  // A faster progression wins over the shorter levels.
  switch (Prefs::ABTest_Faster_Unlock_Progression()) {
    case 1: return fasterProgressionLevelDatas1;
    case 2: return fasterProgressionLevelDatas2;
    case 3: return fasterProgressionLevelDatas3;
    default: return Prefs::ABTest_Short_Levels() ? smallerLevelDatas : levelsData;
  }
}

const Level& LevelMakerManager::GetCurrentLevel() const {
  // Static, so the returned reference stays valid after the call. An index outside the list yields
  // this default level instead of reading past the end.
  static const Level kNoLevel;
  if (currentLevelIndex < 0 || currentLevelIndex >= static_cast<int>(levelsData.size())) return kNoLevel;
  return levelsData[static_cast<std::size_t>(currentLevelIndex)].level;
}

int LevelMakerManager::ChooseLevelIndex() const {
  if (!LevelManager::instance) return 0;
  int index = Prefs::CurrentLevelIndexPlaying();
  int previous = Prefs::PreviousLevelIndexCompleted();
  // The saved index still names the level just completed, so move on: playing 7 with 7 completed
  // gives 8.
  if (index == previous) index = SaturatingAdd(index, 1);
  int last = static_cast<int>(levelsData.size()) - 1;
  if (index > last) {
    // Past the end of the list: play on from a random level other than the one just won. A
    // list of fewer than three levels has no such level, so it takes what it draws.
    if (last < 1) return std::max(last, 0);
    // The upper bound is excluded, hence last + 1. With eight entries last is 7: after winning 7,
    // index 8 is too high and the draw repeats until it gives 1 to 6. With two entries only 1 can
    // be drawn, and it is accepted even if just won.
    do index = Platform::Random::Range(1, last + 1);
    while (index == previous && last >= 2);
  }
#ifndef NDEBUG
  // Debug builds only. A test level outside the list is ignored, and a valid one overrides both
  // the saved progress and the random draw.
  if (useTestLevel && testLevel >= 0 && testLevel <= last) index = testLevel;
#endif
  return index;
}

void LevelMakerManager::GenerateLevelSoBasedAtOnce() {
  // The old segments are removed at the end of the frame, so they are still children while the new
  // ones are added. SetStartandFinishPoints passes over them for that reason.
  if (levelHelper)
    for (const auto& child : levelHelper->gameObject().children()) Platform::Destroy(child.get());
  currentLevelIndex = 0;
  // LayOutCourse moves this on as it works, so without the reset a replay's course would begin
  // where the last one ended.
  spawnPosition = {0, 0, 0};

  LevelManager::currentPlayerLevel = Prefs::UserLev();
  currentLevelIndex = ChooseLevelIndex();
  // Storing the resolved index makes a rebuild repeat the same level. If 7 was completed and the
  // draw gave 4, the next call reads 4, which differs from 7 and lies inside the list, so it stays
  // 4.
  Prefs::SetCurrentLevelIndexPlaying(currentLevelIndex);
  LevelManager::currentStageId = currentLevelIndex;
  if (levelsData.empty()) return;
  // A reference into levelsData, so the list must not be changed until the course is laid.
  const Level& level = GetCurrentLevel();
  availableSuperHeroes = level.superHeroes;

  SuperHeroController* player = SuperHeroController::PlayerController;
  // Without a player there is nothing to attach models to, but the forms are still unlocked in the
  // saved data.
  for (SuperHeroType form : availableSuperHeroes) {
    if (player) CreateForms(*player, form, true);
    else UnlockCharacters(form);
  }
  // Computer racers get the same forms with unlock off, since unlocking writes to the player's
  // saved hero levels.
  if (aIManager)
    for (const auto& racer : aIManager->EnemyAiControllers)
      if (racer)
        for (SuperHeroType form : availableSuperHeroes) CreateForms(*racer, form, false);
  // From user level 3 on the player also gets Superman, whatever the level offers. He is not added
  // to availableSuperHeroes, so the hints do not count him for that.
  if (player && Prefs::UserLev() > 2) CreateForms(*player, SuperHeroType::Superman, false);
  UpdateSkins(availableSuperHeroes);

  // The level is chosen and its forms offered even without a course parent; only the course
  // and the start line need one.
  if (!levelHelper) {
    Platform::Log::Error("LevelMakerManager: no course parent (levelHelper) to build under");
    return;
  }
  LayOutCourse(level);
  // Must follow the layout, and precede the calls below that use the two points.
  levelHelper->SetStartandFinishPoints();
  if (LevelManager::instance) {
    LevelManager::instance->UpdateLevelManagerStartFinishPoints(levelHelper.Get());
    if (player) player->AssignFlagsAndNames();
  }
  Invoke(kUpdateLevelTexts, kUpdateLevelTextsDelay);
  PlaceRacers();
}

void LevelMakerManager::CreateForms(SuperHeroController& racer, SuperHeroType form, bool unlock) {
  const GameManager* game = GameManager::Instance;
  const SuperHeroShop* shop = game ? game->superHeroesShopData.GetSuperHeroShop(form) : nullptr;
  // The model pointer is null until the shop data's prefabs have been resolved. The model is
  // placed under the racer's first child, so a racer without children is refused too. Returning
  // here also skips the unlock.
  if (!shop || !shop->superHero || racer.transform().childCount() == 0) {
    Platform::Log::Error("LevelMakerManager: no model for " + std::string(EnumName(form)));
    return;
  }
  Platform::GameObject* model = shop->superHero->Instantiate(racer.transform().GetChild(0));
  auto slot = static_cast<std::size_t>(form);
  // The list is indexed by the form's enum value, so it may hold empty entries for forms this
  // racer was not given.
  if (racer.superHeroes.size() <= slot) racer.superHeroes.resize(slot + 1);
  // A replay builds the forms again; the previous copy must not go on driving the racer.
  if (auto* old = racer.superHeroes[slot].Get(); old && &old->gameObject() != model) Platform::Destroy(&old->gameObject());
  // Empty if the model's root carries no SuperHero; code reading the list has to allow for that.
  racer.superHeroes[slot] = model->GetComponent<TX::Structure::SuperHero>();
  if (unlock) UnlockCharacters(form);
  if (form == SuperHeroType::Flash && Prefs::ABTest_Start_With_Flash()) model->SetActive(true);
}

void LevelMakerManager::UnlockCharacters(SuperHeroType type) {
  Prefs::CreateHeroLevelListIfMissing();
  if (type == SuperHeroType::Boy || type == SuperHeroType::Superman) return;
  // Only -1, the locked state, becomes 0; a form already raised to a higher level keeps it. Boy
  // and Superman never get this far.
  if (Prefs::HeroLevel(type) == -1) Prefs::SetHeroLevel(type, 0);
}

void LevelMakerManager::UpdateSkins(const std::vector<SuperHeroType>& forms) {
  // Comes first because the records are read below for every form that has skins.
  Prefs::CreateMissingSkinRecords();
  for (SuperHeroType form : forms) {
    int value = static_cast<int>(form);
    if (value < 1 || value > 6) continue;  // only Spiderman to Hulk have skins
    if (SuperHeroController* player = SuperHeroController::PlayerController) {
      Prefs::SkinRecord record = Prefs::SkinRecordOf(form);
      if (auto* hero = player->superHeroes.size() > static_cast<std::size_t>(value)
                           ? player->superHeroes[static_cast<std::size_t>(value)].Get()
                           : nullptr)
        TurnOffOtherSkins(hero->skins);
      // A recorded value of 2 marks the skin being worn. All the form's models were switched off
      // just above, so only the worn one is shown again.
      for (int slot = 0; slot < Prefs::SkinSlotCount; ++slot)
        if (record[static_cast<std::size_t>(slot)] == 2) DressSkin(*player, form, slot, variationMaterial.get());
    }
    if (!aIManager) continue;
    for (const auto& racer : aIManager->EnemyAiControllers) {
      if (!racer) continue;
      auto* hero = racer->superHeroes.size() > static_cast<std::size_t>(value)
                       ? racer->superHeroes[static_cast<std::size_t>(value)].Get()
                       : nullptr;
      if (!hero) continue;
      TurnOffOtherSkins(hero->skins);
      // Computer racers wear a random skin, whatever the player owns. The upper bound is excluded,
      // so every slot can be drawn.
      int slot = Platform::Random::Range(0, Prefs::SkinSlotCount);
      // The racer's place among its siblings picks its variation material. Past the end of the
      // list it gets none, and slots 1 and 2 then show the form's own model without recolouring.
      auto index = static_cast<std::size_t>(racer->transform().GetSiblingIndex());
      DressSkin(*racer, form, slot, index < aIVariationMaterials.size() ? aIVariationMaterials[index].get() : nullptr);
    }
  }
}

// Slots 3 to 5 are other models (skins[1..3]); 0 to 2 are the form's own model, 1 and 2
// recoloured with the slot's shop colours in `material`.
void LevelMakerManager::DressSkin(SuperHeroController& racer, SuperHeroType form, int slot,
                                  Platform::Material* material) {
  auto* hero = racer.superHeroes[static_cast<std::size_t>(form)].Get();
  // Slot 5 uses skins[3], so a form with fewer than four models is left undressed for every slot,
  // the plain one included.
  if (!hero || hero->skins.size() < 4) return;
  if (slot >= 3) {
    if (auto* skin = hero->skins[static_cast<std::size_t>(slot - 2)].Get()) skin->SetActive(true);
    return;
  }
  // Slots 0 to 2 share this model, so it is shown before the colour checks: missing shop data or
  // material costs only the recolouring.
  if (hero->skins[0]) hero->skins[0]->SetActive(true);
  Platform::SkinnedMeshRenderer* mesh = SkinMesh(hero->skins[0]);
  if (slot == 0) {
    // The plain look, in case an earlier dressing recoloured the model.
    if (mesh && basicMaterial && racer.isPlayer) mesh->SetSharedMaterial(basicMaterial);
    return;
  }
  const GameManager* game = GameManager::Instance;
  const SuperHeroShop* shop = game ? game->superHeroesShopData.GetSuperHeroShop(form) : nullptr;
  if (!shop || static_cast<std::size_t>(slot) >= shop->superHeroShopStats.size() || !material) return;
  const SuperHeroShopStats& colours = shop->superHeroShopStats[static_cast<std::size_t>(slot)];
  // This changes the material itself, so every mesh already sharing it changes colour too.
  ChangeColor(material, colours.hue, colours.saturation, colours.value);
  if (!mesh) return;
  // The shared material of the racer: share ownership with the field that holds it.
  if (material == variationMaterial.get()) mesh->SetSharedMaterial(variationMaterial);
  else
    for (const auto& m : aIVariationMaterials)
      if (m.get() == material) mesh->SetSharedMaterial(m);
}

void LevelMakerManager::ChangeColor(Platform::Material* material, float h, float s, float v) {
  if (!material) return;
  // Each property is tested on its own, so a material whose shader has only some of them takes
  // those and ignores the rest.
  if (material->HasProperty("_HSV_H")) material->SetFloat("_HSV_H", h);
  if (material->HasProperty("_HSV_S")) material->SetFloat("_HSV_S", s);
  if (material->HasProperty("_HSV_V")) material->SetFloat("_HSV_V", v);
}

void LevelMakerManager::TurnOffOtherSkins(const std::vector<Platform::Ref<Platform::GameObject>>& skins) {
  for (const auto& skin : skins)
    if (skin) skin->SetActive(false);
}

void LevelMakerManager::UpdateLevelTexts() {
  if (UIManager* ui = UIManager::Instance) ui->UpdateLevelText();
}

const Platform::Prefab* LevelMakerManager::Template(PlatformType type) const {
  std::string_view name = EnumName(type);
  // Templates are matched by prefab name against the enum name, so renaming either one breaks the
  // link. The first match wins.
  for (const Platform::Prefab* prefab : segmentTemplates)
    if (prefab && prefab->name() == name) return prefab;
  return nullptr;
}

void LevelMakerManager::LayOutCourse(const Level& level) {
  for (PlatformType type : level.platforms) {
    const Platform::Prefab* prefab = Template(type);
    if (!prefab) {
      Platform::Log::Error("LevelMakerManager: no segment template named " + std::string(EnumName(type)));
      // A missing template leaves no gap: the next segment starts where the last one ended.
      continue;
    }
    Platform::GameObject* segment = prefab->Instantiate(spawnPosition, Platform::Quaternion(), &levelHelper->transform());
    auto* helper = segment->GetComponentInChildren<LevelMakerHelper>(true);
    // Without a helper the segment stays, but its end is unknown, so the next one is laid at the
    // same position.
    if (!helper) continue;
    // A course built while its parent is still being switched on (the builder wakes before
    // the course object does) holds segments that are not awake yet: their joints are
    // looked up here, or every segment would be laid at the origin.
    helper->FindMissingReferences();
    ShowHint(*helper);
    // If the first segment's end joint lies at z = 60, the second is placed there; if its own
    // joint is 50 further on, the third goes to z = 110.
    if (helper->endPoint) spawnPosition = helper->endPoint->position();
  }
}

void LevelMakerManager::ShowHint(LevelMakerHelper& helper) const {
  if (!helper.canvasObject) return;
  if (!Prefs::ABTest_ShowConversionIndicator()) {
    // The hint is switched off explicitly because a template may have been saved with its canvas
    // showing.
    if (helper.canvasObject->activeSelf()) helper.canvasObject->SetActive(false);
    return;
  }
  helper.canvasObject->SetActive(true);
  const UIManager* ui = UIManager::Instance;
  for (const auto& image : helper.indicatorImages) {
    if (!image) continue;
    // Every image runs the same search from the best form down, so they all show the same icon. If
    // the first form is not offered in this level but the second is, the second's icon is used. A
    // form in fourth place is never considered.
    for (std::size_t i = 0; i < helper.topPerformerSuperHeroes.size() && i < kHintForms; ++i) {
      SuperHeroType form = helper.topPerformerSuperHeroes[i];
      if (!Contains(availableSuperHeroes, form)) {
        image->SetSprite("");
        continue;
      }
      auto icon = static_cast<std::size_t>(form);
      image->SetSprite(ui && icon < ui->superHeroUiIcons.size() ? ui->superHeroUiIcons[icon] : std::string());
      break;
    }
  }
}

void LevelMakerManager::PlaceRacers() {
  Platform::Transform* start = levelHelper->startPoint.Get();
  // Nobody is moved in this case, the player included.
  if (!start) {
    Platform::Log::Error("LevelMakerManager: the first segment has no Player_Start_Position");
    return;
  }
  if (SuperHeroController* player = SuperHeroController::PlayerController)
    player->transform().SetPositionAndRotation(start->position(), start->rotation());
  if (!useAI || !aIManager || !LevelManager::instance) return;
  const auto& lanes = LevelManager::instance->aiStartingPoint;
  const auto& racers = aIManager->EnemyAiControllers;
  // The shorter list sets the limit: racers without a starting lane stay where they are.
  for (std::size_t k = 0; k < racers.size() && k < lanes.size(); ++k) {
    if (!racers[k] || !lanes[k]) continue;
    Platform::Vector3 p = start->position();
    p.x = lanes[k]->position().x;
    // Each racer takes its lane's x but the start point's height. Racer 0 is offset by one spacing
    // along z and racer 1 by two, so none shares the player's z position.
    p.z += kComputerRacerSpacing * static_cast<float>(k + 1);
    racers[k]->transform().SetPositionAndRotation(p, start->rotation());
  }
}
