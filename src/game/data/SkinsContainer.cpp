/*
 * Ties the skin fields to the names the content reader uses for them.
 */
#include "game/data/SkinsContainer.h"

#include "platform/content/FieldReader.h"

void SkinType::Reflect(Platform::FieldReader& f) { f("heroSkinType", heroSkinType)("skinModel", skinModel); }

void SkinsContainer::Reflect(Platform::FieldReader& f) { f("skins", skins); }
