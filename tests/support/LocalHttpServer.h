// A web server on a free port of 127.0.0.1 (cpp-httplib), answering from its own thread while
// it lives, and an address where nothing listens: for the tests that take the real HTTP client
// through normal answers, slow ones and refused connections.
#pragma once

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace TestSupport {

// A test's server adds its routes to `server` in its constructor, then calls Listen().
class LocalHttpServer {
 public:
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 protected:
  LocalHttpServer() = default;
  ~LocalHttpServer() {
    released_ = true;
    server.stop();
    if (thread_.joinable()) thread_.join();
  }

  void Listen() {
    port_ = server.bind_to_any_port("127.0.0.1");
    // Binding already listens: requests queue until the thread accepts them.
    thread_ = std::thread([this] { server.listen_after_bind(); });
  }
  // For a handler that answers late: waits until the server closes at the test's end (long
  // after any client's timeout), or 20 s at the most.
  void Hold() const {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!released_ && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }

  httplib::Server server;

 private:
  int port_ = 0;
  std::atomic<bool> released_{false};
  std::thread thread_;
};

// A URL on 127.0.0.1 at a port where nothing listens: connections to it are refused.
inline std::string ClosedPortUrl(const std::string& path) {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &length);
  close(s);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + path;
}

}  // namespace TestSupport
