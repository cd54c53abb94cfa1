/*
 * Moves content files between disk, JSON and game records, and lays JSON out as text. Reading goes
 * from ReadTextFile to ParseJson for an editable tree, or to ReadFields for a record; writing goes
 * from FormatContent to WriteTextFile. Failures come back as false with a message for the caller
 * to show. Layout does the formatting by recursion, trying the one-line form from Inline first at
 * each level.
 */
#include "app/ContentFile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/content/FieldReader.h"
#include "platform/content/Json.h"
#include "platform/core/Text.h"

namespace ContentFile {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kLineWidth = 100;

std::string Scalar(const OrderedJson& value) {
  // The replace handler swaps invalid UTF-8 for a substitute character, where the default would
  // throw.
  return value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

std::string Inline(const OrderedJson& value) {
  if (value.is_object()) {
    if (value.empty()) return "{}";
    std::string out = "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it != value.begin()) out += ", ";
      out += Scalar(it.key()) + ": " + Inline(it.value());
    }
    return out + "}";
  }
  if (value.is_array()) {
    if (value.empty()) return "[]";
    std::string out = "[";
    for (std::size_t i = 0; i < value.size(); ++i) out += (i ? ", " : "") + Inline(value[i]);
    return out + "]";
  }
  return Scalar(value);
}

// `prefix` is what stands before the value on its line (the key), for the width test.
std::string Layout(const OrderedJson& value, std::size_t indent, std::size_t prefix) {
  std::string flat = Inline(value);
  // Indent, key and value together may fill exactly 100 columns: at indent 2 after a 10-character
  // key, a value of 88 stays on the line and one of 89 is broken up. A following comma is not
  // counted. Scalars and empty containers have nothing to break, so they stay whole at any length.
  if (!value.is_structured() || value.empty() || indent + prefix + flat.size() <= kLineWidth) return flat;
  std::string pad(indent + 2, ' ');
  std::string out(1, value.is_object() ? '{' : '[');
  out += "\n";
  bool first = true;
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (!first) out += ",\n";
    first = false;
    std::string key = value.is_object() ? Scalar(it.key()) + ": " : "";
    out += pad + key + Layout(it.value(), indent + 2, key.size());
  }
  return out + "\n" + std::string(indent, ' ') + (value.is_object() ? '}' : ']');
}

}  // namespace

bool ReadTextFile(const fs::path& path, std::string& text, std::string& error) {
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    error = path.string() + ": no such file";
    return false;
  }
  if (!fs::is_regular_file(path, ec)) {
    error = path.string() + ": not a regular file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (in) text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // A file that failed to open is caught here. An empty file is not an error and gives empty text.
  if (!in && !in.eof()) {
    error = path.string() + ": cannot be read";
    return false;
  }
  // A zero byte is valid UTF-8, so the next check would let it through.
  if (auto nul = text.find('\0'); nul != std::string::npos) {
    error = path.string() + ": not a text file (a zero byte at offset " + std::to_string(nul) + ")";
    return false;
  }
  if (auto bad = AddOns::Text::FindInvalidUtf8(text); bad != std::string::npos) {
    error = path.string() + ": not a text file (invalid UTF-8 at offset " + std::to_string(bad) + ")";
    return false;
  }
  return true;
}

bool ParseJson(const std::string& text, OrderedJson& out, std::string& error) {
  try {
    out = OrderedJson::parse(text);
    return true;
  } catch (const OrderedJson::parse_error& e) {
    error = std::string("malformed JSON: ") + e.what();
    return false;
  }
}

bool ReadFields(const std::filesystem::path& path, const std::string& text,
                const std::function<void(Platform::FieldReader&)>& reflect, std::string& error) {
  // Exceptions are off, so malformed text yields a discarded value, which fails the object test
  // below.
  Platform::Json json = Platform::Json::parse(text, nullptr, false);
  std::vector<Platform::ContentError> errors;
  if (!json.is_object()) {
    error = path.string() + ": expected a JSON object";
    return false;
  }
  Platform::FieldReader reader(json, path.string(), nullptr, &errors);
  reflect(reader);
  for (const auto& e : errors) {
    // Messages are appended, one per line, so the caller should pass an empty string.
    if (!error.empty()) error += '\n';
    error += e.Message();
  }
  return errors.empty();
}

std::string FormatContent(const OrderedJson& json) { return Layout(json, 0, 0) + "\n"; }

OrderedJson JsonNumber(float value) {
  // Whole values are written as integers, 20 rather than 20.0. The bound keeps the cast well
  // within long long.
  if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f)
    return static_cast<long long>(value);
  char buffer[32];
  // Takes the shortest digits that identify the float and rereads them as a double. Converting
  // 20.8f directly would print 20.799999237060547.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::strtod(std::string(buffer, result.ptr).c_str(), nullptr);
}

bool WriteTextFile(const fs::path& path, const std::string& text, std::string& error) {
  std::string old;
  std::string ignored;
  // Equal text leaves the file untouched. A failed read, as for a new file, is no error here and
  // leads on to the write.
  if (ReadTextFile(path, old, ignored) && old == text) return true;
  fs::path temporary = path;
  // Kept in the target's own folder, since a rename cannot cross file systems.
  temporary += ".capeline-new";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the test because buffered data may fail only when it is flushed.
    out.close();
    if (!out) {
      error = path.string() + ": cannot write " + temporary.string();
      std::error_code ec;
      fs::remove(temporary, ec);
      return false;
    }
  }
  std::error_code ec;
  // The rename brings the temporary file's permissions with it, so those of the old file are
  // copied over first.
  if (fs::exists(path, ec)) fs::permissions(temporary, fs::status(path, ec).permissions(), ec);
  fs::rename(temporary, path, ec);
  if (ec) {
    error = path.string() + ": cannot replace it: " + ec.message();
    // Comes after the message is built, because this call overwrites the error code.
    fs::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace ContentFile
