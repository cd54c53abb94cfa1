// The service locator, the desktop defaults, the mail link's address check and URL, and the
// low-memory listener list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "platform/services/DesktopServices.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

using namespace Platform;

// The locator is shared by the whole process and is handed plain pointers to locals here. Both are
// set back to null before the test returns; otherwise later tests would reach destroyed objects.
TEST(Services, GivesDesktopDefaultsUntilReplaced) {
  EXPECT_NE(dynamic_cast<DesktopToast*>(&Services::Get<Toast>()), nullptr);
  EXPECT_NE(dynamic_cast<DesktopVibration*>(&Services::Get<Vibration>()), nullptr);
  EXPECT_NE(dynamic_cast<XdgMailLink*>(&Services::Get<MailLink>()), nullptr);
  EXPECT_NE(dynamic_cast<ProcMemoryInfo*>(&Services::Get<MemoryInfo>()), nullptr);
  EXPECT_TRUE(Services::Get<Connectivity>().IsInternetReachable());
  std::string version = Services::Get<AppInfo>().version();
  // The cast is needed because isdigit is undefined for negative char values. Two dots mean three
  // parts, as in 1.2.3.
  EXPECT_TRUE(!version.empty() && std::isdigit(static_cast<unsigned char>(version[0])) &&
              std::count(version.begin(), version.end(), '.') == 2)
      << version;
  Screen& screen = Services::Get<Screen>();
  EXPECT_EQ(screen.width(), 1080);
  EXPECT_EQ(screen.height(), 1920);
  EXPECT_EQ(screen.dpi(), 420);

  FixedConnectivity offline(false);
  DesktopToast toast;
  Services::Set<Connectivity>(&offline);
  Services::Set<Toast>(&toast);
  EXPECT_FALSE(Services::Get<Connectivity>().IsInternetReachable());
  Services::Get<Toast>().Show("No Internet Connection!");
  EXPECT_EQ(toast.lastText(), "No Internet Connection!");
  EXPECT_NE(dynamic_cast<DesktopVibration*>(&Services::Get<Vibration>()), nullptr) << "others keep their defaults";

  // Null brings the default back instead of leaving the service empty.
  Services::Set<Connectivity>(nullptr);
  Services::Set<Toast>(nullptr);
  EXPECT_TRUE(Services::Get<Connectivity>().IsInternetReachable());
  // Addresses are compared because the default is a DesktopToast too, so a type check could not
  // tell them apart.
  EXPECT_NE(&Services::Get<Toast>(), &toast);
}

TEST(DesktopServices, ToastAndVibrationKeepWhatTheyWereAskedAndTellTheObserver) {
  DesktopToast toast;
  std::vector<std::string> shown;
  // The observer is called inside Show, so shown has both texts as soon as the calls return, with
  // no engine or frame step involved.
  toast.SetObserver([&](std::string_view text, bool longDuration) {
    shown.push_back(std::string(text) + (longDuration ? " (long)" : ""));
  });
  toast.Show("暂无广告！");
  toast.Show("Saved", true);
  EXPECT_EQ(toast.count(), 2);
  EXPECT_EQ(toast.lastText(), "Saved");
  EXPECT_TRUE(toast.lastLong());
  EXPECT_EQ(shown, (std::vector<std::string>{"暂无广告！", "Saved (long)"}));

  DesktopVibration vibration;
  EXPECT_EQ(vibration.count(), 0);
  vibration.Vibrate(35);  // no observer: still recorded
  std::vector<int> felt;
  vibration.SetObserver([&](int milliseconds) { felt.push_back(milliseconds); });
  vibration.Vibrate(50);
  vibration.Vibrate(60);
  // All three requests are counted, but felt has only two, since the first came before the
  // observer was set.
  EXPECT_EQ(vibration.count(), 3);
  EXPECT_EQ(vibration.lastMilliseconds(), 60);
  EXPECT_EQ(felt, (std::vector<int>{50, 60}));
}

TEST(DesktopServices, HeadlessScreenKeepsTheGamesSettings) {
  HeadlessScreen screen;
  EXPECT_FALSE(screen.neverSleep());
  EXPECT_EQ(screen.targetFrameRate(), 0);
  screen.SetSleepTimeout(true);
  // Zero stood for no rate chosen so far; the screen's own refresh rate of 60 is now passed back
  // in as the target.
  screen.SetTargetFrameRate(screen.refreshRate());
  EXPECT_TRUE(screen.neverSleep());
  EXPECT_EQ(screen.targetFrameRate(), 60);
}

TEST(MailLink, AcceptsOnlyPlainAddresses) {
  for (const char* address : {"support@example.com", "first.last+games@mail.example.co.uk", "a_b-c@x-y.io",
                              "A1@B2.example"}) {
    EXPECT_TRUE(IsPlainEmailAddress(address)) << address;
  }
  // The check is stricter than the mail standards, which allow quoted names and apostrophes. It
  // also turns down spaces and line breaks, a leading hyphen that a program could read as an
  // option, misplaced dots and hyphens, a domain without a dot, non-ASCII letters, and characters
  // such as ? and & that would add fields to the URL.
  for (const char* address :
       {"", "support", "@example.com", "support@", "support@localhost", "two words@example.com",
        "support@example.com ", " support@example.com", "\"quoted\"@example.com", "o'neil@example.com",
        "support@example.com;rm -rf ~", "support@example.com\n--help", "support\r@example.com",
        "-support@example.com", "--help@example.com", ".dot@example.com", "dot.@example.com", "a..b@example.com",
        "a@b@example.com", "100%@example.com", "a@-example.com", "a@example-.com", "a@example..com",
        "a@example.com?cc=other@example.com", "a@example.com&body=x", "ünï@example.com", "a@exämple.com",
        "a@example.com/../x"}) {
    EXPECT_FALSE(IsPlainEmailAddress(address)) << address;
  }
  // Mail standards allow 64 characters before the @, so 65 is the first length over the limit.
  EXPECT_FALSE(IsPlainEmailAddress(std::string(65, 'a') + "@example.com")) << "local part too long";
  // The explicit length of 15 keeps the zero byte in the view; built from the bare literal, the
  // view would end after the first letter.
  EXPECT_FALSE(IsPlainEmailAddress(std::string_view("a\0b@example.com", 15)));
}

TEST(MailLink, BuildsAMailtoUrlWithEncodedSubjectAndBody) {
  // Empty texts still leave both keys in the URL.
  EXPECT_EQ(MailtoUrl("support@example.com", "", ""), "mailto:support@example.com?subject=&body=");
  // A lone line feed and a CR LF pair both become %0D%0A, and a space becomes %20, not a plus
  // sign. The & in the subject must be encoded or it would begin a new field.
  EXPECT_EQ(MailtoUrl("support@example.com", "Hi & bye?", "Level 12 = 100% fun\nline two\r\nthree #1"),
            "mailto:support@example.com?subject=Hi%20%26%20bye%3F"
            "&body=Level%2012%20%3D%20100%25%20fun%0D%0Aline%20two%0D%0Athree%20%231");
  // Text outside ASCII is encoded byte by byte from its UTF-8 form, so this one character takes
  // three escapes.
  EXPECT_EQ(MailtoUrl("support@example.com", "你", "'\";<>"),
            "mailto:support@example.com?subject=%E4%BD%A0&body=%27%22%3B%3C%3E");
  EXPECT_EQ(MailtoUrl("bad address@example.com", "x", "y"), std::nullopt);
}

TEST(MailLink, HandsXdgOpenOneArgumentAndRefusesBadAddressesBeforeSpawning) {
  std::vector<std::vector<std::string>> spawned;
  bool startWorks = true;
  // This stands in for the real process start: it records the arguments and returns startWorks,
  // captured by reference so that the test can switch to failure later.
  XdgMailLink link([&](const std::vector<std::string>& argv) {
    spawned.push_back(argv);
    return startWorks;
  });
  EXPECT_TRUE(link.Open("support@example.com", "", ""));
  ASSERT_EQ(spawned.size(), 1u);
  // The whole URL is one element of the argument list, so no shell splits or interprets it.
  EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "mailto:support@example.com?subject=&body="}));

  EXPECT_FALSE(link.Open("-x@example.com", "", ""));
  EXPECT_FALSE(link.Open("support@example.com; reboot", "", ""));
  EXPECT_EQ(spawned.size(), 1u) << "a refused address starts nothing";

  startWorks = false;
  EXPECT_FALSE(link.Open("support@example.com", "a", "b")) << "a failed start is reported";
}

TEST(MailLink, SpawnReportsAProgramThatCannotStart) {
  // The failure has to come back to the caller as false even though the program would run
  // detached.
  EXPECT_FALSE(SpawnDetached({"capeline-test-no-such-program"}));
  EXPECT_FALSE(SpawnDetached({}));
}

TEST(MemoryInfo, ReadsProcFigures) {
  TestSupport::TempDir dir;
  // Decoy lines come first: MemTotalish and VmRSSX begin with the wanted names, so a match on the
  // prefix alone would read 1 or 9 kB. The right lines give 3891200 / 1024 = 3800 MB and 204800 /
  // 1024 = 200 MB.
  std::ofstream(dir / "meminfo") << "MemTotalish:    1 kB\nMemFree:         1234 kB\nMemTotal:       3891200 kB\n";
  std::ofstream(dir / "status") << "Name:\tcapeline\nVmRSSX:\t9 kB\nVmRSS:\t  204800 kB\n";
  // Both keys are there but no number follows, which reads as 0, the same as a missing file.
  std::ofstream(dir / "garbled") << "MemTotal: lots\nVmRSS:\n";
  EXPECT_EQ(ProcMemoryInfo(dir / "meminfo", dir / "status").totalMegabytes(), 3800);
  EXPECT_EQ(ProcMemoryInfo(dir / "meminfo", dir / "status").usedMegabytes(), 200);
  EXPECT_EQ(ProcMemoryInfo(dir / "garbled", dir / "garbled").totalMegabytes(), 0);
  EXPECT_EQ(ProcMemoryInfo(dir / "garbled", dir / "garbled").usedMegabytes(), 0);
  EXPECT_EQ(ProcMemoryInfo(dir / "missing", dir / "missing").totalMegabytes(), 0);

  // Without paths it reads the figures of the running system, so this part needs a Linux /proc.
  ProcMemoryInfo real;
  EXPECT_GT(real.totalMegabytes(), 0);
  EXPECT_GT(real.usedMegabytes(), 0);
  EXPECT_LT(real.usedMegabytes(), real.totalMegabytes());
}

TEST(MemoryInfo, WarnsEveryListenerInOrderAndToleratesChangesDuringTheWarning) {
  ProcMemoryInfo memory;
  std::vector<std::string> calls;
  // Declared before the listener because the listener must remove itself by a handle known only
  // once AddLowMemoryListener has returned; the capture by reference lets it see the later value.
  int second = 0;
  memory.AddLowMemoryListener([&] { calls.push_back("first"); });
  second = memory.AddLowMemoryListener([&] {
    calls.push_back("second");
    memory.RemoveLowMemoryListener(second);
    memory.AddLowMemoryListener([&] { calls.push_back("late"); });
  });
  // A round reaches only listeners present when it began: "late" is added during this one and is
  // first called in the next, by which time "second" is gone.
  memory.NotifyLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  calls.clear();
  memory.NotifyLowMemory();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "late"}));
  memory.RemoveLowMemoryListener(12345);  // unknown handle: nothing happens
}

}  // namespace
