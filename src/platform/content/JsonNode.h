// A read-only view of one value of a parsed JSON document, for headers that read content
// without seeing the JSON library (its full header is costly to compile; Json.h has it). A
// view made from nothing stands for an absent value: it is false and none of its kinds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace Platform {

using Json = nlohmann::json;

class JsonNode {
 public:
  JsonNode() = default;
  JsonNode(const Json& json) : json_(&json) {}  // implicit: a value views as itself

  explicit operator bool() const { return json_ != nullptr; }
  // The value itself (present views only), for code that includes Json.h.
  const Json& json() const { return *json_; }

  bool IsNull() const;
  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  // Elements of an array (0 otherwise); At takes an index below Size().
  std::size_t Size() const;
  JsonNode At(std::size_t index) const;
  // The member `key` of an object; absent when there is none or this is not an object.
  JsonNode Find(std::string_view key) const;
  // The text of a string value.
  std::string String() const;
  // A copy of the value to keep beyond its document (a null value for an absent view).
  std::shared_ptr<const Json> Copy() const;
  // Whether both hold equal values (an absent view equals a null value).
  bool operator==(const JsonNode& other) const;

 private:
  const Json* json_ = nullptr;
};

}  // namespace Platform
