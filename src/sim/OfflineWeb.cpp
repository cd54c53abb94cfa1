/*
 * Answers a GET without touching a network. Get first journals the request, then picks a body by
 * the URL and returns it in a request that its own constructor has already finished, so a caller
 * that polls or waits goes straight on.
 */
#include "sim/OfflineWeb.h"

#include <nlohmann/json.hpp>

namespace Sim {

namespace {

class AnsweredRequest final : public Platform::HttpRequest {
 public:
  explicit AnsweredRequest(std::string body) { Finish(200, std::move(body), ""); }
  bool done() override { return true; }
  void Wait() override {}
};

}  // namespace

OfflineWeb::OfflineWeb(const std::filesystem::path& folder, ServiceClock& clock, std::string countryCode)
    : journal_(folder, std::string(ServiceName), clock), countryCode_(std::move(countryCode)) {}

std::shared_ptr<Platform::HttpRequest> OfflineWeb::Get(std::string url, double timeoutSeconds) {
  journal_.Write("get", {{"url", url}, {"timeout", timeoutSeconds}});
  // The match may fall anywhere in the URL. The timeout is journaled above and has no other
  // effect.
  if (url.find("/json/") != std::string::npos) {
    JsonLine answer = {{"status", "success"}, {"country", "Offline " + countryCode_}, {"countryCode", countryCode_}};
    return std::make_shared<AnsweredRequest>(answer.dump());
  }
  return std::make_shared<AnsweredRequest>(std::string(Address));
}

}  // namespace Sim
