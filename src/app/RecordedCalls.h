// The calls the offline services recorded beside a preference store (events-<service>.jsonl,
// see sim/EventJournal.h), read back in the order they were made. Read by `capeline events`,
// which prints them, and `capeline report`, which counts the ads of each level.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RecordedCall {
  long long sequence = 0;
  double time = 0;
  std::string service;  // e.g. "admob"
  std::string call;     // e.g. "show"
  std::string name;     // the event's, property's or key's name; empty for calls without one
  std::string format;   // an ad network call's ad format ("interstitial", "INTER", ...); else empty
  std::string details;  // every other field as KEY=VALUE, texts quoted and escaped
};

// Every service's record in `folder`, ordered by sequence. Unreadable lines are skipped, each
// with a note on stderr that starts with `who`. False when the folder holds no record at all.
bool ReadRecordedCalls(const std::filesystem::path& folder, const std::string& who, std::vector<RecordedCall>& calls);

// A text as it may stand in a terminal row: quotes, backslashes and control characters escaped.
std::string EscapedText(const std::string& text);
