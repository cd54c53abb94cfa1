/*
 * Resolves a textual path to an object by walking down the tree, and writes such a path for an
 * object by climbing up. Walk cuts the path at slashes, ParseSegment checks each piece and Pick
 * chooses one sibling; PathOf collects what SegmentFor says of each ancestor and joins it in
 * reverse. Both directions count equal names from zero in sibling order, so a change to the
 * counting in Pick needs the same change in SegmentFor.
 */
#include "platform/ui/UiQuery.h"

#include <charconv>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"

namespace Platform::UiQuery {

namespace {
using Siblings = std::vector<std::unique_ptr<GameObject>>;

struct Segment {
  std::string_view name;  // empty with an index: any name
  std::optional<std::size_t> index;
};

std::optional<Segment> ParseSegment(std::string_view s) {
  Segment seg{s, std::nullopt};
  auto open = s.find('[');
  if (open == std::string_view::npos) {
    if (s.empty() || s.find(']') != std::string_view::npos) return std::nullopt;
    return seg;
  }
  // Demands at least one character between the brackets: "a[3]" has open = 1, and 3 > 3 is false,
  // while "a[]" gives 3 > 2 and is refused.
  if (s.back() != ']' || open + 2 > s.size() - 1) return std::nullopt;
  std::string_view digits = s.substr(open + 1, s.size() - open - 2);
  std::size_t n = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // The whole text must be digits: "[2x]" stops before the end, and an index too large for size_t
  // sets ec.
  if (ec != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  seg.name = s.substr(0, open);
  seg.index = n;
  return seg;
}

GameObject* Pick(const Siblings& siblings, const Segment& seg) {
  std::size_t wanted = seg.index.value_or(0), seen = 0;
  for (auto& g : siblings) {
    if (!seg.name.empty() && g->name() != seg.name) continue;
    // seen counts only the siblings that passed the name test, so "b[1]" among a, b, c, b is the
    // fourth object.
    if (seen++ == wanted) return g.get();
  }
  return nullptr;
}

GameObject* Walk(const Siblings& first, std::string_view path) {
  const Siblings* level = &first;
  GameObject* at = nullptr;
  while (true) {
    auto slash = path.find('/');
    // Without a slash substr takes all that is left. A trailing slash leaves an empty last
    // segment, which ParseSegment refuses.
    auto seg = ParseSegment(path.substr(0, slash));
    if (!seg || !(at = Pick(*level, *seg))) return nullptr;
    if (slash == std::string_view::npos) return at;
    level = &at->children();
    path.remove_prefix(slash + 1);
  }
}

const Siblings& SiblingsOf(const GameObject& g) {
  return g.parentObject() ? g.parentObject()->children() : Engine::Current().roots();
}

// "name[n]", built by appending (GCC 12 warns falsely on literal + string here).
std::string Indexed(std::string_view name, std::size_t n) {
  std::string s(name);
  s += '[';
  s += std::to_string(n);
  s += ']';
  return s;
}

// The segment that picks `g` among its siblings.
std::string SegmentFor(const GameObject& g) {
  std::size_t sameName = 0;
  for (auto& s : SiblingsOf(g)) {
    if (s.get() == &g) break;
    if (s->name() == g.name()) ++sameName;
  }
  // A name holding '/' or '[' cannot be written as a name: fall back to its position.
  if (g.name().empty() || g.name().find_first_of("/[]") != std::string::npos)
    return Indexed("", static_cast<std::size_t>(g.transform().GetSiblingIndex()));
  return sameName == 0 ? g.name() : Indexed(g.name(), sameName);
}
}  // namespace

GameObject* Find(const Transform& root, std::string_view path) {
  if (path.empty()) return &const_cast<Transform&>(root).gameObject();
  return Walk(root.gameObject().children(), path);
}

GameObject* Find(std::string_view path) { return Walk(Engine::Current().roots(), path); }

std::string PathOf(const Transform& object, const Transform* root) {
  std::vector<std::string> parts;
  const GameObject* g = &object.gameObject();
  for (; g && (!root || g != &root->gameObject()); g = g->parentObject()) parts.push_back(SegmentFor(*g));
  // A null g here means the climb passed the top of the scene without meeting root.
  if (root && !g) return {};
  std::string path;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += *it;
  }
  return path;
}

}  // namespace Platform::UiQuery
