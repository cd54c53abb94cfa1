// The screens' small utilities, the older coin burst and reaching the UI by path.
#include <gtest/gtest.h>

#include <set>

#include "UiScene.h"
#include "game/ui/CoinsCollector.h"
#include "game/ui/Extensions.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/services/Services.h"
#include "platform/ui/UiAccess.h"
#include "platform/ui/UiQuery.h"

namespace {

using AddOns::Extensions;
using Tests::UiScene;

// The fixed seed repeats the same 400 draws on every run, so a failure here can be reproduced.
TEST(Extensions, RandomDrawsStayInTheirRangesAndIntegersIncludeBothEnds) {
  Platform::Random::InitState(3);
  // Collects the distinct integers drawn. Comparing the whole set at the end proves both that 1
  // and 3 turn up and that nothing outside them does.
  std::set<int> ints;
  for (int i = 0; i < 400; ++i) {
    float f = Extensions::RandomInVector2({-2, 5});
    EXPECT_GE(f, -2);
    EXPECT_LE(f, 5);
    ints.insert(Extensions::RandomIntInVector2({1, 3}));
    Platform::Vector3 p = Extensions::GetRandomInDonut(2, 4);
    float d = std::sqrt(p.x * p.x + p.z * p.z);
    EXPECT_EQ(p.y, 0);
    // The distance goes through a float square root, so a point on the inner or outer circle may
    // come out slightly under 2 or over 4.
    EXPECT_GE(d, 2 - 1e-4);
    EXPECT_LE(d, 4 + 1e-4);
  }
  EXPECT_EQ(ints, (std::set<int>{1, 2, 3}));
}

TEST(Extensions, RegionNamesAndChildren) {
  EXPECT_EQ(Extensions::GetFullCountryName("PT"), "Portugal");
  EXPECT_EQ(Extensions::GetFullCountryName("ZZ"), "Unknown");
  EXPECT_FALSE(Extensions::IsEditor());
  Platform::Engine engine;
  Platform::GameObject* parent = engine.CreateObject("parent");
  // Asked before any child exists, as the empty case must answer null instead of failing.
  EXPECT_EQ(Extensions::GetFirstChild(parent->transform()), nullptr);
  Platform::GameObject* a = engine.CreateObject("a", &parent->transform());
  Platform::GameObject* b = engine.CreateObject("b", &parent->transform());
  EXPECT_EQ(Extensions::GetFirstChild(parent->transform()), &a->transform());
  EXPECT_EQ(Extensions::GetLastChild(parent->transform()), &b->transform());
  Extensions::BeUnderGround(a->transform());
  EXPECT_EQ(a->transform().localPosition().y, -3.5f);
}

// Covers three reasons for an empty answer: a path that does not exist, an element of the wrong
// kind, and a button that exists but is hidden. The splash is ended first, so that it cannot be
// the cause of a refused press.
TEST(UiPaths, PressTypeAndReadAnswerNothingForPathsThatLeadNowhere) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  EXPECT_FALSE(Platform::UiAccess::Press("ui/mainPanel/noSuchButton"));
  EXPECT_FALSE(Platform::UiAccess::Press("ui/mainPanel/cashText"));  // not a button
  EXPECT_FALSE(Platform::UiAccess::Type("ui/mainPanel/playButton", "x"));
  EXPECT_FALSE(Platform::UiAccess::ReadText("ui/nowhere").has_value());
  EXPECT_FALSE(Platform::UiAccess::Fill("ui/mainPanel/cashText").has_value());
  EXPECT_FALSE(Platform::UiAccess::Visible("ui/nowhere"));
  EXPECT_TRUE(Platform::UiAccess::Visible("ui/mainPanel/playButton"));
  EXPECT_FALSE(Platform::UiAccess::Press("ui/gameplayPanel/button[0]"));  // the HUD is hidden on the menu
  // Scale answers for any button that exists, while Press also needs it shown. Index 4 is the last
  // wide button; index 3 is one past the last normal one.
  EXPECT_TRUE(Platform::UiAccess::Scale("ui/testingGameplayPanel/button[4]").has_value());  // five wide buttons
  EXPECT_FALSE(Platform::UiAccess::Scale("ui/gameplayPanel/button[3]").has_value());        // three normal ones
}

TEST(CoinsCollector, TheOlderBurstLandsEveryCoinAndReportsOnce) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  Platform::GameObject* holder = scene.engine.CreateObject("burst", &scene.ui->transform());
  // Kept off until the target, the text and the coins are set, because switching the holder on is
  // what starts the burst.
  holder->SetActive(false);
  auto* burst = holder->AddComponent<CoinsCollector>();
  burst->callToMain = true;
  burst->circleRadius = 50;
  burst->RandomizingPos = 20;
  Platform::GameObject* target = scene.engine.CreateObject("target", &scene.ui->transform());
  burst->targetPos = target->AddComponent<Platform::RectTransform>();
  target->transform().SetPosition({300, 500, 0});
  burst->winCashText = scene.engine.CreateObject("win", &holder->transform())->AddComponent<Platform::Text>();
  for (int i = 0; i < 3; ++i)
    burst->SpawnedCoinsRects.emplace_back(
        scene.engine.CreateObject("coin", &scene.ui->transform())->AddComponent<Platform::RectTransform>());
  // Build has already loaded the scene once, so the count goes from 1 to 2 when the burst ends.
  int loads = scene.loads;
  // The win text is checked right after this with no frame in between, so it must be filled in
  // during activation.
  holder->SetActive(true);
  EXPECT_EQ(burst->winCashText->text(), "200");
  // With callToMain set, the end of the burst shows as a reload of scene 0, whose builder raises
  // the load count.
  ASSERT_TRUE(scene.RunUntil([&] { return scene.loads > loads; }, 5));
  EXPECT_EQ(scene.loads, loads + 1);
}

}  // namespace

namespace {

TEST(Extensions, SimplePopUpAndPopUpYFollowTheirTimings) {
  UiScene scene;
  scene.Build();
  scene.SkipSplash();
  Platform::Transform& t = scene.ui->mainPanel->transform();
  Extensions::SimplePopUp(&t, 1.5f, 0.4f, 0.1f);
  float peak = 0;
  // The condition never holds, so this runs the full 0.7 s and samples the scale after each step.
  // Looking only at the end would miss the peak of 1.5, as the scale is back at 1 by then.
  scene.RunUntil([&] {
    peak = std::max(peak, t.localScale().x);
    return false;
  }, 0.7);
  EXPECT_NEAR(peak, 1.5f, 1e-4);
  EXPECT_NEAR(t.localScale().x, 1, 1e-5);

  Platform::Transform& bar = Platform::UiQuery::Find("ui/gameplayPanel/progressBar")->transform();
  // Switched off beforehand so that the test can tell the moment the animation turns the bar on.
  // After 0.05 s the 0.1 s delay is still running and the bar must stay off.
  bar.gameObject().SetActive(false);
  bool done = false;
  Extensions::PopUpY(&bar, 2, 0.2f, 0.1f, [&] { done = true; });
  scene.Run(0.05);
  EXPECT_FALSE(bar.gameObject().activeSelf());  // switched on when the animation starts
  float peakY = 0;
  // The height is sampled before done is returned, so the frame that ends the animation counts
  // too.
  scene.RunUntil([&] {
    peakY = std::max(peakY, bar.localScale().y);
    return done;
  }, 1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(bar.gameObject().activeSelf());
  EXPECT_NEAR(peakY, 2, 1e-4);
  // Only y is animated, so x is compared exactly, while y has been through the animation and gets
  // a tolerance.
  EXPECT_EQ(bar.localScale().x, 1);
  EXPECT_NEAR(bar.localScale().y, 1, 1e-5);
}

TEST(UiFlowUtilities, FeedbackMailsSupportAndArcadeIdleIsTheSecondScene) {
  struct Mail : Platform::MailLink {
    std::vector<std::string> opened;
    bool Open(std::string_view address, std::string_view subject, std::string_view body) override {
      // Joins the three arguments into one string, so a single comparison checks the address and
      // that subject and body are both empty.
      opened.push_back(std::string(address) + "?subject=" + std::string(subject) + "&body=" + std::string(body));
      return true;
    }
  } mail;
  Platform::Services::Set<Platform::MailLink>(&mail);
  UiScene scene;
  scene.engine.RegisterScene(1, "ArcadeIdle", [](Platform::Engine& e) { BuildArcadeIdleScene(e); });
  scene.Build();
  scene.SkipSplash();
  ASSERT_TRUE(Platform::UiAccess::Press("ui/mainPanel/feedbackButton"));
  ASSERT_EQ(mail.opened.size(), 1u);
  EXPECT_EQ(mail.opened[0], scene.ui->supportMailAddress + "?subject=&body=");
  // The service was given a pointer to a local object, so it is taken back before that object goes
  // out of scope.
  Platform::Services::Set<Platform::MailLink>(nullptr);

  scene.ui->SwitchToArcadeIdle();
  // No step runs between the call and this check, so the switch has to take effect within the
  // call.
  EXPECT_EQ(scene.engine.activeSceneIndex(), 1);
  EXPECT_EQ(Platform::UiAccess::ReadText("arcadeIdle/title"), "Arcade Idle");
  // Only the builder of scene 0 raises this count; the visit to scene 1 leaves it alone. Coming
  // back must therefore add exactly one.
  int loads = scene.loads;
  ASSERT_TRUE(Platform::UiAccess::Press("arcadeIdle/backButton"));
  EXPECT_EQ(scene.engine.activeSceneIndex(), 0);
  EXPECT_EQ(scene.loads, loads + 1);
}

TEST(UiFlowUtilities, ClearValuesForgetsEverythingAndReloads) {
  UiScene scene;
  // Written after the scene object exists, because its constructor makes the in-memory store the
  // current one, and before Build, so that the first menu is built with 500 in cash.
  AddOns::Prefs::SetUserCash(500);
  AddOns::Prefs::SetUserLev(9);
  scene.Build();
  int loads = scene.loads;
  scene.ui->ClearValues();
  EXPECT_EQ(scene.loads, loads + 1);
  EXPECT_EQ(AddOns::Prefs::UserCash(), 0);
  // A cleared store reads as level 1, not 0, unlike the cash.
  EXPECT_EQ(AddOns::Prefs::UserLev(), 1);
  // Shows that the values were cleared before the reload; in the opposite order the rebuilt menu
  // would still read 500.
  EXPECT_EQ(Platform::UiAccess::ReadText("ui/mainPanel/cashText"), "0");
}

}  // namespace

namespace {

TEST(Extensions, CameraViewAndCanvasPlacement) {
  Platform::Engine engine;
  Platform::GameObject* eye = engine.CreateObject("Camera");
  // The helpers below are given no camera, so the one they should use is marked by the main camera
  // tag.
  eye->SetTag(std::string(Platform::Camera::kMainCameraTag));
  auto* camera = eye->AddComponent<Platform::Camera>();
  camera->SetAspect(1);
  EXPECT_TRUE(Extensions::InCameraView(Platform::Vector3{0, 0, 10}));
  EXPECT_FALSE(Extensions::InCameraView(Platform::Vector3{0, 0, -10}));
  EXPECT_FALSE(Extensions::InCameraView(Platform::Vector3{100, 0, 10}));
  Platform::GameObject* label = engine.CreateObject("label");
  auto* rect = label->AddComponent<Platform::RectTransform>();
  Platform::Vector3 world{0, 0, 10};
  Extensions::SetWorldToCanvas(*rect, world);
  // The expected position comes from the camera itself, so the check does not depend on a
  // particular screen size.
  Platform::Vector3 screen = camera->WorldToScreenPoint(world);
  EXPECT_NEAR(label->transform().position().x, screen.x, 1e-3);
  EXPECT_NEAR(label->transform().position().y, screen.y, 1e-3);
}

TEST(UiFlowUtilities, TheConnectionSettingIsLoggedAsAnError) {
  UiScene scene;
  scene.Build();
  // Created after Build, so that the count of two errors covers just the two calls below and
  // nothing logged while the scene was made.
  Platform::CaptureSink log;
  scene.ui->CheckNoInternetPanel(false);
  scene.ui->CheckNoInternetPanel(true);
  EXPECT_TRUE(log.Contains("You can continue Game w/o Internet!"));
  EXPECT_TRUE(log.Contains("Enjoy game on Internet!"));
  EXPECT_EQ(log.Count(Platform::LogLevel::Error), 2u);
}

}  // namespace
