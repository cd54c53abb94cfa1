/*
 * Turns authored JSON values into typed fields, with an overload for each kind of value, and
 * reports mismatches in an error list shared with nested readers. The templates in the header
 * choose the overload and pass the full key path, which serves only for messages. Apart from
 * prefab references, a field changes only after its value has passed the checks, so a failed read
 * keeps what it held. Reading goes on after an error, and callers look at the list afterwards.
 * Object paths are resolved here too.
 */
#include "platform/content/FieldReader.h"

#include <cmath>
#include <cstdio>

#include "platform/content/ContentLibrary.h"
#include "platform/content/Json.h"
#include "platform/core/Engine.h"

namespace Platform {

FieldReader::FieldReader(const Json& json, std::string asset, ContentLibrary* library,
                         std::vector<ContentError>* errors, std::string keyPrefix)
    : node_(json), asset_(std::move(asset)), library_(library), errors_(errors), prefix_(std::move(keyPrefix)) {}

std::string FieldReader::Join(std::string_view key) const {
  // Under the prefix components[0], the key speed becomes components[0].speed; with no prefix the
  // key stands alone.
  return prefix_.empty() ? std::string(key) : prefix_ + "." + std::string(key);
}

FieldReader FieldReader::Nested(JsonNode j, const std::string& key) const {
  // The key is already a full path, so it replaces the prefix instead of being joined to it.
  // Recording and replay stay unset here; Record and Apply point the nested reader at its own
  // items.
  FieldReader r(j.json(), asset_, library_, errors_, key);
  r.resolvers_ = resolvers_;
  return r;
}

void FieldReader::Fail(const std::string& key, std::string expected) {
  errors_->push_back({asset_, key, std::move(expected)});
}

namespace {
std::string NumberText(double x) {
  char text[32];
  // Ten significant digits print 1e6 as 1000000, where plain %g would give 1e+06.
  std::snprintf(text, sizeof text, "%.10g", x);
  return text;
}

// A real number an asset may hold (see kMaxMagnitude).
bool IsAuthoredReal(const Json& j) {
  if (!j.is_number()) return false;
  double x = j.get<double>();
  return std::isfinite(x) && std::fabs(x) <= FieldReader::kMaxMagnitude;
}

const std::string& RealExpected() {
  static const std::string text = "a number from " + NumberText(-FieldReader::kMaxMagnitude) + " to " +
                                  NumberText(FieldReader::kMaxMagnitude);
  return text;
}
}  // namespace

void FieldReader::FailRange(const std::string& key, double lo, double hi, bool one) {
  Fail(key, std::string(one ? "a number" : "numbers") + " from " + NumberText(lo) + " to " + NumberText(hi));
}

void FieldReader::Read(JsonNode node, bool& v, const std::string& key) {
  const Json& j = node.json();
  // The integers 0 and 1 count as well; 2 and the real 1.0 fail.
  if (j.is_boolean()) v = j.get<bool>();
  else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) v = j.get<long long>() == 1;
  else Fail(key, "true or false");
}

void FieldReader::Read(JsonNode node, std::string& v, const std::string& key) {
  const Json& j = node.json();
  if (j.is_string()) v = j.get<std::string>();
  else Fail(key, "a text");
}

void FieldReader::Read(JsonNode node, double& v, const std::string& key) {
  const Json& j = node.json();
  if (IsAuthoredReal(j)) v = j.get<double>();
  else Fail(key, RealExpected());
}

void FieldReader::Read(JsonNode node, float& v, const std::string& key) {
  // Starts from the current value, so a failed read converts the same float back and leaves it
  // unchanged.
  double d = v;
  Read(node, d, key);
  v = static_cast<float>(d);
}

void FieldReader::ReadInteger(JsonNode node, long long& v, long long lo, long long hi, const std::string& key) {
  const Json& j = node.json();
  if (!j.is_number_integer()) return Fail(key, "an integer");
  long long x = j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(hi)
                    ? hi + 1
                    : j.get<long long>();
  if (x < lo || x > hi) return Fail(key, "an integer from " + std::to_string(lo) + " to " + std::to_string(hi));
  v = x;
}

namespace {
bool ReadFloats(const Json& j, float* out, std::size_t n) {
  // The length must match exactly. A bad item can leave out partly filled, so callers pass a
  // scratch array and copy it only on success.
  if (!j.is_array() || j.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!IsAuthoredReal(j[i])) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}
}  // namespace

void FieldReader::Read(JsonNode node, Vector2& v, const std::string& key) {
  const Json& j = node.json();
  float f[2];
  // substr(2) drops the leading "a " so that the message reads "each number from".
  if (ReadFloats(j, f, 2)) v = {f[0], f[1]};
  else Fail(key, "an array of 2 numbers, each " + RealExpected().substr(2));
}

void FieldReader::Read(JsonNode node, Vector3& v, const std::string& key) {
  const Json& j = node.json();
  float f[3];
  if (ReadFloats(j, f, 3)) v = {f[0], f[1], f[2]};
  else Fail(key, "an array of 3 numbers, each " + RealExpected().substr(2));
}

void FieldReader::Read(JsonNode node, Quaternion& v, const std::string& key) {
  const Json& j = node.json();
  float f[3];
  if (ReadFloats(j, f, 3)) v = Quaternion::Euler(f[0], f[1], f[2]);
  else Fail(key, "an array of 3 Euler angles in degrees");
}

void FieldReader::Read(JsonNode node, Color& v, const std::string& key) {
  const Json& j = node.json();
  float f[4] = {1, 1, 1, 1};
  // At most one call gets past the length check, so an array of three never touches f[3] and alpha
  // becomes 1.
  if (ReadFloats(j, f, 4) || ReadFloats(j, f, 3)) v = {f[0], f[1], f[2], j.size() == 4 ? f[3] : 1.0f};
  else Fail(key, "an array of 3 or 4 colour channels");
}

void FieldReader::Read(JsonNode node, const Prefab*& v, const std::string& key) {
  const Json& j = node.json();
  if (j.is_null()) { v = nullptr; return; }
  if (!j.is_string()) return Fail(key, "a prefab name");
  if (!library_) return Fail(key, "a prefab name (no content library here)");
  // Assigned before the check, so an unknown name leaves the field null instead of at its earlier
  // value.
  v = library_->GetPrefab(j.get<std::string>());
  if (!v) Fail(key, "the name of a known prefab (\"" + j.get<std::string>() + "\" is not one)");
}

GameObject* FieldReader::ResolvePath(GameObject& root, std::string_view path) {
  if (path.empty() || path == ".") return &root;
  if (path.front() == '/') {
    path.remove_prefix(1);
    auto slash = path.find('/');
    // For /a/b, first is a and b is looked up below that root; for /a, slash is npos and first is
    // all that remains.
    std::string_view first = path.substr(0, slash);
    for (auto& r : Engine::Current().roots())
      if (r->name() == first) {
        if (slash == std::string_view::npos) return r.get();
        Transform* t = r->transform().Find(path.substr(slash + 1));
        return t ? &t->gameObject() : nullptr;
      }
    return nullptr;
  }
  Transform* t = root.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

}  // namespace Platform
