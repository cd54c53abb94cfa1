// The consent flow's two web look-ups through the real HTTP client against a server on
// 127.0.0.1 that answers normally, slowly (past the timeout), with garbage, or not at all.
// Frames keep running while an answer is awaited, and none of them waits for the network.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "support/AdsRun.h"
#include "support/LocalHttpServer.h"

namespace {

using Clock = std::chrono::steady_clock;
// In seconds. Short enough to keep the timeout cases quick, and also the yardstick for how long a
// single frame may take.
constexpr double kTimeout = 0.5;

class LocationServer : public TestSupport::LocalHttpServer {
 public:
  LocationServer() {
    // The body ends in a newline. The client has to strip it, or the location request would not
    // match the page for 203.0.113.9.
    server.Get("/ip",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("203.0.113.9\n", "text/plain"); });
    server.Get("/ip-with-bad-location",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("198.51.100.7", "text/plain"); });
    server.Get("/ip-with-slow-location",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("192.0.2.1", "text/plain"); });
    server.Get("/ip-with-unplaced-location",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("198.51.100.20", "text/plain"); });
    server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
      // The explicit length of 16 covers the whole literal: 2 control bytes, 6 for the opening
      // tag, 1 for the invalid byte and 7 for the closing tag.
      res.set_content(std::string("\x01\x02<html>\xff</html>", 16), "text/html");
    });
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      // Keeps the request open past the client's timeout, so the answer below comes too late to be
      // used.
      Hold();
      res.set_content("203.0.113.9", "text/plain");
    });
    server.Get("/json/203.0.113.9", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"success","country":"Portugal","countryCode":"PT"})", "application/json");
    });
    server.Get("/json/198.51.100.7", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("}{ not json at all", "application/json");
    });
    // The service's answer for an address it cannot place: no country code at all.
    server.Get("/json/198.51.100.20", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"status":"fail","message":"reserved range","query":"198.51.100.20"})", "application/json");
    });
    server.Get("/json/192.0.2.1", [this](const httplib::Request&, httplib::Response& res) {
      Hold();
      res.set_content(R"({"country":"Portugal","countryCode":"PT"})", "application/json");
    });
    // Listening starts after all routes are registered, so no request can meet a half-filled
    // table.
    Listen();
  }
};

struct ConsentLookUpTest : TestSupport::AdsRun {
  ConsentLookUpTest() {
    // Replaces the simulated client with the real one. This happens in the constructor, before a
    // test launches anything, and the client is a member, so it is already built here and lives as
    // long as the test.
    Platform::HttpClient::SetCurrent(&curl);
    ads.showConsentMsg = true;
  }
  // Runs frames (with a short sleep between them, as a real frame rate would) until `done`
  // or a wall-clock guard; returns the longest single frame.
  Clock::duration RunUntilWall(const std::function<bool()>& done) {
    Clock::duration longest{};
    // A look-up that never ends fails at the check below after 15 s instead of hanging the test
    // run.
    auto guard = Clock::now() + std::chrono::seconds(15);
    while (!done() && Clock::now() < guard) {
      // Only the step itself is timed; the sleep that follows is not counted as frame time.
      auto before = Clock::now();
      driver->Step();
      longest = std::max(longest, Clock::now() - before);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done()) << "the look-up never ended";
    return longest;
  }

  Platform::CurlHttpClient curl;
  LocationServer server;
};

TEST_F(ConsentLookUpTest, EveryKindOfAnswerEndsWithinTheTimeoutAndNoFrameWaitsForIt) {
  // The expected text is the log line that marks the end of the look-up, and starts tells whether
  // the network may initialise after it.
  struct Case {
    const char* what;
    std::string ipUrl;
    const char* expected;
    bool starts;
  };
  // An answer without a country code counts as outside the region and lets the network start,
  // whereas a timeout or an unreadable answer does not. For the closed port only the start of the
  // message is compared, so the client's own wording stays out of the test.
  const Case cases[] = {
      {"normal answers", server.Url("/ip"), "Player is not in EEU region.", true},
      {"location without a country code", server.Url("/ip-with-unplaced-location"), "Player is not in EEU region.",
       true},
      {"slow address", server.Url("/slow"), "Error getting player IP: timed out", false},
      {"slow location", server.Url("/ip-with-slow-location"), "Error getting location info: timed out", false},
      {"garbage address", server.Url("/garbage"), "Error getting player IP: the answer is not an IP address", false},
      {"garbage location", server.Url("/ip-with-bad-location"),
       "Error getting location info: the answer is not a JSON object", false},
      {"nobody listens", TestSupport::ClosedPortUrl("/ip"), "Error getting player IP: ", false},
  };
  for (const Case& c : cases) {
    // Clears what the previous case stored, so the region flag read at the end comes from this
    // case alone.
    store.DeleteAll();
    Launch();
    // The adapter exists only after the launch, so its addresses and timeout are set here, before
    // the frames that run the look-up.
    admob().apiUrl = c.ipUrl;
    admob().locationServiceUrl = server.Url();
    admob().webRequestTimeout = kTimeout;
    auto longest = RunUntilWall([&] { return log.Contains(c.expected); });
    // The limit is 0.25 s. A frame that waited for a slow answer would last the full timeout of
    // 0.5 s and fail.
    EXPECT_LT(longest, std::chrono::duration<double>(kTimeout / 2))
        << c.what << ": one frame took " << std::chrono::duration<double>(longest).count() << " s";
    // For a case that must not start, the condition is true at once and no more frames run; the
    // others run on until initialisation has finished.
    RunUntilWall([&] { return !c.starts || admob().isInitialized; });
    EXPECT_EQ(admob().isInitialized, c.starts) << c.what;
    // The flag is stored only when the look-up ended with an answer; after an error the key is
    // missing and the default 0 is read.
    EXPECT_EQ(store.GetInt("IsNotEuorup", 0), c.starts ? 1 : 0) << c.what;
  }
}

}  // namespace
