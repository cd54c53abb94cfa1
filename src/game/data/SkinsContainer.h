// The alternative models of one hero form, shown by the skins shop. A SkinsContainer sits at
// the root of a form's skins prefab; each entry names a model object inside that prefab.
// It has no behaviour of its own.
#pragma once

#include <string_view>
#include <vector>

#include "game/data/Enums.h"
#include "platform/core/Component.h"

struct SkinType {
  SuperHeroSkinType heroSkinType = SuperHeroSkinType::Common;
  Platform::Ref<Platform::GameObject> skinModel;  // a model object in the scene

  void Reflect(Platform::FieldReader& f);
};

class SkinsContainer : public Platform::Component {
 public:
  std::vector<SkinType> skins;

  std::string_view TypeName() const override { return "SkinsContainer"; }
  void Reflect(Platform::FieldReader& f) override;
};
