// The player's country: the location service's answer, its failures and the retries.
#include <gtest/gtest.h>

#include <deque>

#include "UiScene.h"
#include "platform/net/HttpClient.h"
#include "platform/services/Services.h"

namespace {

using AddOns::Prefs;
using Tests::UiScene;

// A web service that answers after a few frames.
class ScriptedService : public Platform::HttpClient {
 public:
  // One scripted reply. Each Request keeps its own copy, so counting frames down in one leaves the
  // others unchanged.
  struct Answer {
    long status = 200;
    std::string body;
    std::string error;  // empty: success
    int frames = 3;      // polls before the answer is there
  };
  static Answer Ok(std::string body) { return {200, std::move(body), "", 3}; }
  static Answer Failed(long status, std::string error) { return {status, "", std::move(error), 3}; }
  class Request : public Platform::HttpRequest {
   public:
    explicit Request(Answer a) : answer_(std::move(a)) {}
    // Each poll takes one off frames: with 3, the first two calls return false and the third
    // finishes the request. Later calls stop at finished(), so Finish runs once.
    bool done() override {
      if (finished()) return true;
      if (--answer_.frames > 0) return false;
      Finish(answer_.status, answer_.body, answer_.error);
      return true;
    }
    void Wait() override { ADD_FAILURE() << "the game never waits for the network"; }

   private:
    Answer answer_;
  };

  std::deque<Answer> answers;
  std::vector<std::pair<std::string, double>> gets;

  // The call is recorded before an answer is picked, so gets also counts requests beyond the
  // script; those fail with status 0. The answer is copied out before pop_front removes it.
  std::shared_ptr<Platform::HttpRequest> Get(std::string url, double timeoutSeconds) override {
    gets.emplace_back(url, timeoutSeconds);
    Answer a = answers.empty() ? Failed(0, "timed out") : answers.front();
    if (!answers.empty()) answers.pop_front();
    return std::make_shared<Request>(a);
  }
};

// Declare it before the UiScene: locals are destroyed in reverse order, so the client then
// outlives the scene that polls it.
struct Service {
  ScriptedService client;
  Service() { Platform::HttpClient::SetCurrent(&client); }
  ~Service() { Platform::HttpClient::SetCurrent(nullptr); }
};

int Index(std::string_view name) { return UIManager::CountryIndexOf(name); }

TEST(Country, AnAnswerNamesTheCountryOfTheList) {
  Service service;
  service.client.answers.push_back(ScriptedService::Ok(R"({"ip":"1.2.3.4","city":"Porto","region":"Porto","country":"PT"})"));
  UiScene scene;
  scene.Build();
  // UiScene turns the layout's own look-up off, so the wait counts from this call. By 2.2 s the
  // request has been sent, polled to its end and stored.
  scene.ui->StartCountryLookUp();
  scene.Run(1.9);
  EXPECT_TRUE(service.client.gets.empty());  // waits 2 s first
  scene.Run(0.3);
  ASSERT_EQ(service.client.gets.size(), 1u);
  EXPECT_EQ(service.client.gets[0].first, scene.ui->ipInfoUrl);
  EXPECT_EQ(service.client.gets[0].second, scene.ui->countryLookupTimeout);
  EXPECT_GT(scene.ui->countryLookupTimeout, 0);
  EXPECT_EQ(scene.ui->_playerCountryIndex, Index("portugal"));
  // Without this, the equality above could also hold with both sides at -1, the index a failed
  // look-up leaves.
  EXPECT_GE(Index("portugal"), 0);
  EXPECT_EQ(Prefs::PlayerCountryIndex(), Index("portugal"));
  scene.Run(5);
  EXPECT_EQ(service.client.gets.size(), 1u);  // found: no more look-ups
}

TEST(Country, FailedOrMalformedAnswersAreUndefinedAndTheLookUpTriesAgain) {
  struct Case {
    ScriptedService::Answer answer;
    const char* name;
  } cases[] = {
      {ScriptedService::Failed(0, "timed out after 10 s"), "Undefined"},
      {ScriptedService::Failed(503, "HTTP 503"), "Undefined"},
      {ScriptedService::Ok("{not json"), "Undefined"},
      {ScriptedService::Ok(R"({"country": 5})"), "Undefined"},
      {ScriptedService::Ok(R"(["PT"])"), "Undefined"},
      {ScriptedService::Ok(R"({"country":"ZZ"})"), "unknown"},
  };
  // Each answer is checked twice: parsed directly by CountryNameOf, polled by hand as no engine
  // runs, then through a whole scene. "Undefined" and "unknown" both leave the index at -1.
  for (const Case& c : cases) {
    Service service;
    ScriptedService::Request request(c.answer);
    while (!request.done()) {
    }
    EXPECT_EQ(UIManager::CountryNameOf(request), c.name) << c.answer.body;

    service.client.answers.push_back(c.answer);
    // The retry's code is in lower case, so this also checks that the match ignores case.
    service.client.answers.push_back(ScriptedService::Ok(R"({"country":"pt"})"));
    UiScene scene;
    scene.Build();
    scene.ui->StartCountryLookUp();
    scene.Run(2.2);
    EXPECT_EQ(scene.ui->_playerCountryIndex, -1) << c.answer.body;
    EXPECT_EQ(Prefs::PlayerCountryIndex(), -1);
    // At 4.4 s in total the second look-up has been sent and answered.
    scene.Run(2.2);
    EXPECT_EQ(service.client.gets.size(), 2u);
    EXPECT_EQ(scene.ui->_playerCountryIndex, Index("portugal"));
  }
}

TEST(Country, NoLookUpWithoutAConnectionOrOnceACountryIsKnown) {
  struct Offline : Platform::Connectivity {
    bool IsInternetReachable() override { return false; }
  } offline;
  {
    Service service;
    Platform::Services::Set<Platform::Connectivity>(&offline);
    UiScene scene;
    scene.Build();
    scene.ui->StartCountryLookUp();
    // Long enough for several look-ups at the 2 s pace, so an empty list shows that none was
    // tried.
    scene.Run(7);
    EXPECT_TRUE(service.client.gets.empty());
    Platform::Services::Set<Platform::Connectivity>(nullptr);
  }
  {
    Service service;
    UiScene scene;
    // Stored after the UiScene constructor installs its preference store and before Build, so the
    // UI starts with a known country.
    Prefs::SetPlayerCountryIndex(3);
    scene.Build();
    scene.ui->StartCountryLookUp();
    scene.Run(3);
    EXPECT_TRUE(service.client.gets.empty());
  }
}

}  // namespace
