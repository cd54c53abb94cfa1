// The curl client against a real server on 127.0.0.1: normal answers, failures of every kind
// the game meets on a phone network, and the promise that polling never holds up a frame.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/net/CurlHttpClient.h"
#include "support/LocalHttpServer.h"

namespace {

using Platform::CurlHttpClient;
using Platform::HttpClient;
using Platform::HttpRequest;
using Clock = std::chrono::steady_clock;

// Guards against a hang; a correct client finishes every request here far sooner.
constexpr auto hangGuard = std::chrono::seconds(30);

// Because 7 and 256 share no factor, the pattern passes through all 256 byte values before it
// repeats. It holds zero bytes and bytes above 127, so a body cut at a zero or altered as text
// would not compare equal.
std::string Repeated(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 256);
  return bytes;
}

// The answers the client is tried on.
class LocalServer : public TestSupport::LocalHttpServer {
 public:
  LocalServer() {
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hello, racer", "text/plain"); });
    server.Get("/json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"ip":"203.0.113.9","country":"PT"})", "application/json");
    });
    server.Get("/binary", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Repeated(1000), "application/octet-stream");
    });
    // A body of exactly the cap must still be accepted; only more than that is too large.
    server.Get("/exactly-cap", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Repeated(CurlHttpClient::maxBodyBytes), "application/octet-stream");
    });
    server.Get("/too-large", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(Repeated(2 * CurlHttpClient::maxBodyBytes), "application/octet-stream");
    });
    // No length announced: the cap must hold while the bytes stream in.
    server.Get("/too-large-chunked", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("application/octet-stream", [](size_t, httplib::DataSink& sink) {
        const std::string chunk = Repeated(64 * 1024);
        // 40 chunks of 64 KiB make 2621440 bytes, two and a half times the cap of 1048576. A
        // client that gives up midway makes write fail, and returning false then ends the answer.
        for (int i = 0; i < 40; ++i) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
        }
        sink.done();
        return true;
      });
    });
    server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    // This redirect and the next leave HTTP. Following this one would hand the content of a local
    // file to the caller as if a server had sent it.
    server.Get("/to-file",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
    server.Get("/to-ftp",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("ftp://127.0.0.1/secret"); });
    // Answers only once the test ends, or after a long while.
    server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      Hold();
      res.set_content("late", "text/plain");
    });
    // Comes last, so no request can arrive while routes are still being added.
    Listen();
  }
};

// A TCP server that answers its first connection with bytes that are not HTTP.
class GarbageServer {
 public:
  GarbageServer() {
    socket_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in address is still 0, so the system picks a free one. getsockname then writes the
    // chosen port back into address, from where it is read below.
    if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket_, 4) != 0 ||
        getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      // Waits at most 20 seconds for a connection, so the thread ends, and can be joined, even if
      // no client ever comes.
      pollfd waiting{socket_, POLLIN, 0};
      if (poll(&waiting, 1, 20000) != 1) return;
      int connection = accept(socket_, nullptr, nullptr);
      if (connection < 0) return;
      char request[4096];
      (void)!read(connection, request, sizeof request);
      // Sent with sizeof, because the bytes contain a zero at which strlen would stop.
      const char garbage[] = "\x16\x03\x01\xff\x00garbage\r\n\r\n\x01\x02\x7f no status line";
      (void)!write(connection, garbage, sizeof garbage);
      close(connection);
    });
  }
  ~GarbageServer() {
    // The order matters: shutdown wakes a thread still waiting in poll, join lets it finish with
    // the socket, and only then is the descriptor closed, so it cannot be reused under the thread.
    shutdown(socket_, SHUT_RDWR);
    thread_.join();
    close(socket_);
  }
  // The thread holds this object's address, so the object must stay where it was built.
  GarbageServer(const GarbageServer&) = delete;
  GarbageServer& operator=(const GarbageServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  int socket_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// longestPoll is the figure that shows whether done() ever blocked. If done is false, the hang
// guard ran out first.
struct PollResult {
  bool done = false;
  int polls = 0;
  Clock::duration longestPoll{};
  Clock::duration total{};
};

// Polls as the game does, once a frame, and times each poll.
PollResult PollUntilDone(HttpRequest& request) {
  PollResult result;
  auto start = Clock::now();
  // The guard is checked between polls only. It cannot interrupt a done() call that blocks, but
  // such a call shows up in longestPoll.
  while (Clock::now() - start < hangGuard) {
    auto before = Clock::now();
    bool done = request.done();
    // Only done() lies between the two clock readings; the pause between polls is not counted.
    result.longestPoll = std::max(result.longestPoll, Clock::now() - before);
    ++result.polls;
    if (done) {
      result.done = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  result.total = Clock::now() - start;
  return result;
}

class CurlHttpClientTest : public testing::Test {
 protected:
  // Returns the request even when it failed or never ended, so the caller can examine the error.
  // The check is non-fatal because a fatal one cannot be used in a function that returns a value.
  std::shared_ptr<HttpRequest> Fetch(const std::string& url, double timeoutSeconds = 10) {
    auto request = client_.Get(url, timeoutSeconds);
    EXPECT_TRUE(PollUntilDone(*request).done) << url;
    return request;
  }

  // Declared before client_ and so destroyed after it: the server is still there while the client
  // shuts down.
  LocalServer server_;
  CurlHttpClient client_;
};

TEST_F(CurlHttpClientTest, FetchesAnswersWholeAndExact) {
  struct Case {
    const char* path;
    std::string body;
  } const cases[] = {
      {"/hello", "hello, racer"},
      {"/json", R"({"ip":"203.0.113.9","country":"PT"})"},
      {"/binary", Repeated(1000)},
      {"/exactly-cap", Repeated(CurlHttpClient::maxBodyBytes)},
      {"/moved", "hello, racer"},
  };
  // For /moved the client follows the redirect, so the status is the final 200 and the body is
  // that of /hello.
  for (const Case& c : cases) {
    auto request = Fetch(server_.Url(c.path));
    EXPECT_TRUE(request->succeeded()) << c.path << ": " << request->error();
    EXPECT_EQ(request->status(), 200) << c.path;
    EXPECT_TRUE(request->error().empty()) << c.path;
    // Compared inside EXPECT_TRUE so that a mismatch prints a size instead of a megabyte of binary
    // data.
    EXPECT_TRUE(request->body() == c.body) << c.path << " gave " << request->body().size() << " bytes";
    EXPECT_TRUE(request->done()) << "done stays true";
  }
}

TEST_F(CurlHttpClientTest, ReportsEachKindOfFailure) {
  GarbageServer garbage;
  struct Case {
    const char* name;
    std::string url;
    double timeout;
    // 0 means no HTTP answer was received, as with a refused connection or a rejected address.
    // Otherwise the last status received is kept even though the request failed: 200 for a body
    // over the cap, 302 for a redirect that was not followed.
    long status;
    // Part of the expected message. Leaving out the first letter in "onnect" accepts it in either
    // case.
    const char* errorPart;
  } const cases[] = {
      {"not found", server_.Url("/missing"), 10, 404, "HTTP status 404"},
      {"garbage bytes", garbage.Url(), 10, 0, ""},
      {"connection refused", TestSupport::ClosedPortUrl("/"), 10, 0, "onnect"},
      {"too large", server_.Url("/too-large"), 10, 200, "larger than 1048576 bytes"},
      {"too large, no length", server_.Url("/too-large-chunked"), 10, 200, "larger than 1048576 bytes"},
      {"redirect to a file", server_.Url("/to-file"), 10, 302, "\"file\" not supported"},
      {"redirect to ftp", server_.Url("/to-ftp"), 10, 302, "\"ftp\" not supported"},
      {"file address", "file:///etc/passwd", 10, 0, "only http:// and https://"},
      {"no scheme", "127.0.0.1/hello", 10, 0, "only http:// and https://"},
      {"zero timeout", server_.Url("/hello"), 0, 0, "timeout must be a positive"},
      {"NaN timeout", server_.Url("/hello"), std::nan(""), 0, "timeout must be a positive"},
  };
  for (const Case& c : cases) {
    // Bad addresses and timeouts also give a request object, one that ends as failed, so callers
    // handle every failure in the same way.
    auto request = Fetch(c.url, c.timeout);
    EXPECT_FALSE(request->succeeded()) << c.name;
    EXPECT_FALSE(request->error().empty()) << c.name;
    EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << c.name << ": " << request->error();
    EXPECT_EQ(request->status(), c.status) << c.name;
    // Entries in /etc/passwd normally include one starting with root:, so finding it would mean
    // the local file was read.
    EXPECT_EQ(request->body().find("root:"), std::string::npos) << c.name;
  }
  EXPECT_EQ(Fetch(server_.Url("/missing"))->body(), "no such page") << "a failed status keeps the server's text";
}

TEST_F(CurlHttpClientTest, TimesOutWithoutEverHoldingUpAPoll) {
  const double timeout = 0.5;
  auto request = client_.Get(server_.Url("/slow"), timeout);
  PollResult result = PollUntilDone(*request);
  ASSERT_TRUE(result.done) << "still running after the hang guard";
  EXPECT_FALSE(request->succeeded());
  EXPECT_NE(request->error().find("timed out after 0.5 s"), std::string::npos) << request->error();
  EXPECT_NE(request->body(), "late") << "the slow server had not answered yet";
  // More than one poll shows that Get returned before the outcome was known.
  EXPECT_GT(result.polls, 1);
  // A poll that waited for the network would take about the whole timeout.
  EXPECT_LT(result.longestPoll, std::chrono::duration<double>(timeout / 2))
      << "one done() call took " << std::chrono::duration<double>(result.longestPoll).count() << " s";
}

TEST_F(CurlHttpClientTest, WaitBlocksUntilTheOutcome) {
  auto answered = client_.Get(server_.Url("/hello"), 10);
  answered->Wait();
  EXPECT_TRUE(answered->done());
  EXPECT_EQ(answered->body(), "hello, racer");

  // Wait must also return when the outcome is a timeout; the server would hold this answer far
  // longer than 0.3 seconds.
  auto late = client_.Get(server_.Url("/slow"), 0.3);
  late->Wait();
  EXPECT_TRUE(late->done());
  EXPECT_NE(late->error().find("timed out"), std::string::npos) << late->error();

  // This address is rejected because of its scheme, so Wait has no transfer to wait for and must
  // still return.
  auto refused = client_.Get("ftp://127.0.0.1/", 1);
  refused->Wait();
  EXPECT_FALSE(refused->succeeded());
}

TEST_F(CurlHttpClientTest, DroppingARequestInFlightIsSafe) {
  auto request = client_.Get(server_.Url("/slow"), 10);
  // Twenty polls with 2 ms pauses keep the request going for at least 40 ms, so it is dropped
  // while under way and not before it began.
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(request->done());
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  request.reset();
  EXPECT_TRUE(Fetch(server_.Url("/hello"))->succeeded()) << "the client goes on working";
}

// Runs in a child process of its own: a user, mount and network namespace in which the only
// name server is a socket on 127.0.0.1:53 that never answers (and glibc waits 30 s for it).
// Exit codes: 0 passed; 77 the namespaces are not allowed here; others name the failure.
enum NameServerOutcome { kPassed = 0, kNotDone = 10, kNotTimedOut, kPollHeldUp, kDropHeldUp, kNoNamespaces = 77 };

// Text is buffered, so a refusal by the kernel, as for a bad uid_map, may show only when fclose
// writes it out; hence its result counts too. fclose stands first in the condition so that the
// file is closed even after a failed fputs.
bool WriteText(const char* path, const std::string& text) {
  FILE* file = std::fopen(path, "w");
  if (!file) return false;
  bool ok = std::fputs(text.c_str(), file) >= 0;
  return std::fclose(file) == 0 && ok;
}

// Returns false as soon as a step is refused, which the caller turns into a skipped test. On
// success silentSocket stays open, since closing it would free the port.
bool EnterSilentNameServerWorld(const std::string& resolvConf, int& silentSocket) {
  // Read before unshare: inside the new user namespace these ids are unmapped until the maps below
  // are written.
  uid_t uid = getuid();
  gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS | CLONE_NEWNET) != 0) return false;
  // Maps root inside to the caller's own id outside, for example "0 1000 1". An unprivileged
  // process has to deny setgroups before it may write gid_map.
  if (!WriteText("/proc/self/setgroups", "deny") || !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return false;
  // Makes all mounts private first, so the bind mount below does not spread beyond this namespace.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  if (!WriteText(resolvConf.c_str(), "nameserver 127.0.0.1\noptions timeout:30 attempts:1\n")) return false;
  if (mount(resolvConf.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) return false;
  int control = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq loopback{};
  std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
  // Reads the current flags first, so that setting IFF_UP keeps the others.
  if (control < 0 || ioctl(control, SIOCGIFFLAGS, &loopback) != 0) return false;
  loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
  if (ioctl(control, SIOCSIFFLAGS, &loopback) != 0) return false;
  close(control);
  // Bound but never read, so queries vanish without an answer. With no socket on the port, the
  // system would report it unreachable and the lookup could fail at once instead of hanging.
  silentSocket = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // Ports below 1024 are normally reserved for privileged processes; the root mapping above gives
  // that right inside the namespace.
  address.sin_port = htons(53);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return silentSocket >= 0 && bind(silentSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

TEST(CurlHttpClientNames, ANameServerThatNeverAnswersHoldsUpNoPollAndNoDrop) {
  // The process id keeps test runs going on at the same time from sharing one file.
  std::string resolvConf = (std::filesystem::temp_directory_path() / ("capeline-resolv-" + std::to_string(getpid()))).string();
  // The namespaces cannot simply be left again, so they are entered in a child. A forked child
  // also starts with a single thread, which unshare requires for a new user namespace.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int silent = -1;
    // _exit leaves without running the exit handlers and static destructors copied from the parent
    // test process.
    if (!EnterSilentNameServerWorld(resolvConf, silent)) _exit(kNoNamespaces);
    CurlHttpClient client;
    const double timeout = 1;
    auto request = client.Get("http://racers.capeline.invalid/", timeout);
    PollResult result = PollUntilDone(*request);
    if (!result.done) _exit(kNotDone);
    // The request's timeout has to cover the name lookup as well, not only the connection.
    if (request->error().find("timed out after 1 s") == std::string::npos) _exit(kNotTimedOut);
    // A poll that waited for the resolver would take the name server's 30 s.
    if (result.longestPoll > std::chrono::duration<double>(timeout / 2)) _exit(kPollHeldUp);
    // Uses a second name and a timeout of 10 seconds, so the request is still unfinished when it
    // is dropped.
    auto dropped = client.Get("http://rivals.capeline.invalid/", 10);
    dropped->done();
    auto before = Clock::now();
    // Dropping must not wait for the lookup to end, which could take the name server's 30 seconds.
    dropped.reset();
    if (Clock::now() - before > std::chrono::duration<double>(timeout / 2)) _exit(kDropHeldUp);
    _exit(kPassed);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Removed by the parent because the child can leave at many points; the file is no longer needed
  // once the child has ended.
  std::remove(resolvConf.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
  if (WEXITSTATUS(status) == kNoNamespaces) GTEST_SKIP() << "user, mount and network namespaces are not allowed here";
  const char* what[] = {"", "the request never ended", "the request did not end as a timeout",
                        "a done() call waited for the name server", "dropping a request waited for the name server"};
  int code = WEXITSTATUS(status);
  // The failure codes start at 10 and the texts at index 1, so code 12 picks what[3]. Other codes
  // print only the number and a plain label.
  EXPECT_EQ(code, kPassed) << (code >= kNotDone && code <= kDropHeldUp ? what[code - kNotDone + 1] : "exit code");
}

// Its requests are never used; only the address of the client matters to the test below.
class CannedClient final : public HttpClient {
 public:
  std::shared_ptr<HttpRequest> Get(std::string, double) override { return nullptr; }
};

TEST(HttpClientCurrent, DefaultsToCurlAndCanBeReplaced) {
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(&HttpClient::Current()), nullptr);
  CannedClient canned;
  HttpClient::SetCurrent(&canned);
  EXPECT_EQ(&HttpClient::Current(), &canned);
  // SetCurrent receives a plain pointer to a local object, so it must be reset before canned goes
  // out of scope. Null brings the curl client back.
  HttpClient::SetCurrent(nullptr);
  EXPECT_NE(dynamic_cast<CurlHttpClient*>(&HttpClient::Current()), nullptr);
}

}  // namespace
