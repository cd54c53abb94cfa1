// `capeline prefs list | get KEY | set KEY VALUE [--string] | erase-all [--prefs PATH]`.
//
// Reading a store that does not exist yet shows an empty store and creates nothing; only `set`
// creates the file. Failures go to stderr with exit code 1 and leave the store as it was; a
// damaged store is kept aside as the game does, and the command fails.
#include "app/PrefsCommand.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/prefs/SqlitePreferenceStore.h"

namespace {

using Platform::SqlitePreferenceStore;

// One instance serves all four subcommands: parsing fills it and the chosen callback reads it.
struct PrefsOptions {
  std::string path = SqlitePreferenceStore::DefaultPath().string();
  std::string key;
  std::string value;
  bool forceString = false;
};

// The exception carries exit code 1 out through the command-line parser and unwinds the stack, so
// an open store is released on the way. Callers need no return after it.
[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "capeline prefs: " << message << "\n";
  throw CLI::RuntimeError(1);
}

// A damaged store was moved aside by opening it (the warning names both files): whatever the
// command asked, it did not see the player's values.
std::unique_ptr<SqlitePreferenceStore> OpenStore(const PrefsOptions& options) {
  std::string error;
  auto store = SqlitePreferenceStore::Open(options.path, error);
  if (!store) Fail(error);
  if (!store->keptAside().empty())
    Fail("the store was damaged; it is kept as " + store->keptAside().string() + " and " + options.path +
         " is a new, empty store");
  return store;
}

// List, Get and EraseAll ask this before OpenStore, so that they don't create the file. An error
// while checking also gives false and is treated as a missing store.
bool StoreExists(const PrefsOptions& options) {
  std::error_code ec;
  return std::filesystem::exists(options.path, ec);
}

// Control characters as escapes, so that every entry stays on one line; quoted strings also
// escape their quote marks.
std::string Escaped(std::string_view text, bool quoted) {
  std::string out = quoted ? "\"" : "";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      // Backslashes are doubled only inside quotes; an unquoted key shows them as stored.
      case '\\': out += quoted ? "\\\\" : "\\"; break;
      case '"': out += quoted ? "\\\"" : "\""; break;
      default:
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass as below
        // 0x20. The cast lets them through unescaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          // Room for a backslash, an x, two digits and the terminator: byte 0x1b becomes \x1b.
          char hex[5];
          std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
          out += hex;
        } else {
          out += c;
        }
    }
  }
  if (quoted) out += '"';
  return out;
}

// A decimal integer in int range, as typed: optional minus sign, digits, nothing else.
std::optional<int> AsInt(const std::string& text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing characters, so "5x" is no integer; "+5" and " 5" fail at their
  // first character, and a number too large for int fails with a range error. "007" does pass, and
  // gives 7.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

void List(const PrefsOptions& options) {
  // A missing store prints nothing and still counts as success.
  if (!StoreExists(options)) return;
  auto store = OpenStore(options);
  for (const auto& [key, value] : store->Entries()) {
    std::cout << Escaped(key, false) << " = "
              << (std::holds_alternative<int>(value) ? std::to_string(std::get<int>(value))
                                                     : Escaped(std::get<std::string>(value), true))
              << "\n";
  }
  // The returned entries carry no error, so without this check a failed read could pass for an
  // empty or shorter store.
  if (!store->lastError().empty()) Fail(store->lastError());
}

void Get(const PrefsOptions& options) {
  if (StoreExists(options)) {
    auto store = OpenStore(options);
    // The entries are searched because the caller doesn't know the type under the key; the variant
    // tells which one is stored.
    for (const auto& [key, value] : store->Entries()) {
      if (key != options.key) continue;
      if (std::holds_alternative<int>(value)) {
        std::cout << std::get<int>(value) << "\n";
      } else {
        // The string goes out raw, without the quotes and escapes List adds, so a value with line
        // breaks spans several lines.
        std::cout << std::get<std::string>(value) << "\n";
      }
      return;
    }
    if (!store->lastError().empty()) Fail(store->lastError());
  }
  // A missing store and a missing key both end here, with exit code 1.
  Fail("no value under \"" + Escaped(options.key, false) + "\"");
}

void Set(const PrefsOptions& options) {
  // There is no StoreExists test here, because writing may create the file.
  auto store = OpenStore(options);
  // `set level 42` stores the integer 42. With --string the number is never tried and the text
  // "42" is stored, which List shows in quotes.
  std::optional<int> number = options.forceString ? std::nullopt : AsInt(options.value);
  if (number) {
    store->SetInt(options.key, *number);
  } else {
    store->SetString(options.key, options.value);
  }
  if (!store->lastError().empty()) Fail(store->lastError());
}

void EraseAll(const PrefsOptions& options) {
  // A missing store has nothing to erase, so this succeeds without creating one.
  if (!StoreExists(options)) return;
  auto store = OpenStore(options);
  store->DeleteAll();
  if (!store->lastError().empty()) Fail(store->lastError());
}

}  // namespace

void AddPrefsCommand(CLI::App& app) {
  // The callbacks run after this function has returned, and the parser writes into these fields
  // through references. Each lambda's copy of the shared pointer keeps them alive.
  auto options = std::make_shared<PrefsOptions>();
  CLI::App* prefs = app.add_subcommand("prefs", "Read and change the player's stored preferences");
  // Exactly one subcommand must be given, so `get` and `set` can share the `key` field without
  // overwriting each other.
  prefs->require_subcommand(1);
  prefs->add_option("--prefs", options->path, "Preference store file")->capture_default_str();

  CLI::App* list = prefs->add_subcommand("list", "Print every key and value, sorted by key (strings quoted)");
  list->callback([options] { List(*options); });

  CLI::App* get = prefs->add_subcommand("get", "Print the value stored under KEY");
  get->add_option("KEY", options->key, "Key to read")->required();
  get->callback([options] { Get(*options); });

  CLI::App* set = prefs->add_subcommand("set", "Store VALUE under KEY: an integer when VALUE is one, else a string");
  set->add_option("KEY", options->key, "Key to write")->required();
  set->add_option("VALUE", options->value, "Value to store")->required();
  set->add_flag("--string", options->forceString, "Store VALUE as a string even when it is a number");
  set->callback([options] { Set(*options); });

  CLI::App* eraseAll = prefs->add_subcommand("erase-all", "Erase every stored key");
  eraseAll->callback([options] { EraseAll(*options); });

  // --prefs may also come after the subcommand and its arguments.
  for (CLI::App* command : {list, get, set, eraseAll}) command->fallthrough();
}
