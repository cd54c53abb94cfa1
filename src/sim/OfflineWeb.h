// The consent flow's two web services for runs without a network: a GET whose path is
// "/json/<address>" gets a location answer for the configured country, any other GET the
// address 203.0.113.9. Answers arrive at once; every request is recorded as a "get" line of
// events-web.jsonl.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "sim/EventJournal.h"

namespace Sim {

class OfflineWeb final : public Platform::HttpClient {
 public:
  static constexpr std::string_view ServiceName = "web";
  static constexpr std::string_view Address = "203.0.113.9";

  OfflineWeb(const std::filesystem::path& folder, ServiceClock& clock, std::string countryCode);
  std::shared_ptr<Platform::HttpRequest> Get(std::string url, double timeoutSeconds) override;

 private:
  EventJournal journal_;
  std::string countryCode_;
};

}  // namespace Sim
