/*
 * Forwards a view's queries to the JSON value it points at, which it does not own. The kind tests,
 * Size and Find accept an absent view, while At and String dereference the pointer directly and so
 * need a present value of the right kind.
 */
#include "platform/content/JsonNode.h"

#include "platform/content/Json.h"

namespace Platform {

bool JsonNode::IsNull() const { return json_ && json_->is_null(); }
bool JsonNode::IsObject() const { return json_ && json_->is_object(); }
bool JsonNode::IsArray() const { return json_ && json_->is_array(); }
bool JsonNode::IsString() const { return json_ && json_->is_string(); }
std::size_t JsonNode::Size() const { return IsArray() ? json_->size() : 0; }
JsonNode JsonNode::At(std::size_t index) const { return (*json_)[index]; }

JsonNode JsonNode::Find(std::string_view key) const {
  if (!IsObject()) return {};
  auto it = json_->find(key);
  // The view points into the same document, so it must not outlive it.
  return it == json_->end() ? JsonNode() : JsonNode(*it);
}

std::string JsonNode::String() const { return json_->get<std::string>(); }

std::shared_ptr<const Json> JsonNode::Copy() const { return std::make_shared<const Json>(json_ ? *json_ : Json()); }

bool JsonNode::operator==(const JsonNode& other) const {
  static const Json null;
  return (json_ ? *json_ : null) == (other.json_ ? *other.json_ : null);
}

}  // namespace Platform
