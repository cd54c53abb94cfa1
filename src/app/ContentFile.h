// The JSON content files that the authoring tools read and rewrite.
//
// A file is read whole and must be UTF-8 text; JSON keeps its key order so a rewrite changes
// only what a tool changed. Files are written in the content layout (two-space indent; an
// object or array that fits on its line stays on one line) through a temporary file and a
// rename, so a failed write never leaves half a file behind.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Platform {
class FieldReader;
}

namespace ContentFile {

using OrderedJson = nlohmann::ordered_json;

// Reads `path` into `text`; false with `error` set when it is missing, unreadable or not text.
bool ReadTextFile(const std::filesystem::path& path, std::string& text, std::string& error);
// Parses `text`; false with `error` naming the place when it is not well-formed JSON.
bool ParseJson(const std::string& text, OrderedJson& out, std::string& error);
// Reads `text`, a JSON object, through `reflect`; false with `error` listing every problem.
bool ReadFields(const std::filesystem::path& path, const std::string& text,
                const std::function<void(Platform::FieldReader&)>& reflect, std::string& error);
// Reads `text` into a record through its Reflect, as ReadFields.
template <class T>
bool ReadRecord(const std::filesystem::path& path, const std::string& text, T& record, std::string& error) {
  return ReadFields(
      path, text, [&record](Platform::FieldReader& reader) { record.Reflect(reader); }, error);
}

// The text of `json` in the content layout, ending with a line break.
std::string FormatContent(const OrderedJson& json);
// A float as the shortest JSON number that reads back as the same float (20.8f is 20.8).
OrderedJson JsonNumber(float value);
// Replaces `path` with `text` unless it already holds it; false with `error` set on failure.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text, std::string& error);

}  // namespace ContentFile
