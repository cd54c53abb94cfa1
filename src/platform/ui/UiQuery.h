// Finds UI objects by a stable path of object names, for front-ends and tests that press
// buttons the way a player would ("Canvas/gameplayPanel/HeroButton[2]").
//
// The rule: segments are separated by '/' and each picks one child of the object reached so
// far (inactive objects included, so hidden panels can be found):
//   name      the first child called exactly `name`
//   name[n]   the n-th child (from 0) among the children called exactly `name`
//   [n]       the n-th child (from 0), whatever its name
// From the scene, the first segment picks a root object by the same rule. PathOf writes the
// shortest path under that rule, so Find(PathOf(x)) is x.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace Platform::UiQuery {

// Null when some segment matches nothing or is malformed. Below a root, the empty path is
// the root itself.
GameObject* Find(const Transform& root, std::string_view path);
GameObject* Find(std::string_view path);

// The component of type T on the object at the path, or null.
template <class T>
T* Find(const Transform& root, std::string_view path) {
  GameObject* g = Find(root, path);
  return g ? g->GetComponent<T>() : nullptr;
}
template <class T>
T* Find(std::string_view path) {
  GameObject* g = Find(path);
  return g ? g->GetComponent<T>() : nullptr;
}

// The path of `object` below `root` (from the scene when root is null): empty for the root
// itself and for an object that is not below it (check IsChildOf first when in doubt).
std::string PathOf(const Transform& object, const Transform* root = nullptr);

}  // namespace Platform::UiQuery
