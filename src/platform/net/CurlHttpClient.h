// The HTTP client on libcurl. Each request runs on its own curl multi handle, driven only from
// done() and Wait(), so nothing happens on another thread and no frame waits for the network.
// Names are resolved on curl's own resolver thread, which a request that ends (times out, or
// is dropped) leaves behind rather than waits for: a name server that never answers holds up
// that thread only.
//
// Limits every request gets: its timeout covers the whole transfer, connecting included;
// only http and https, and an https request is never redirected to plain http; at most five
// redirects; answers of at most maxBodyBytes.
#pragma once

#include <cstddef>

#include "platform/net/HttpClient.h"

namespace Platform {

class CurlHttpClient final : public HttpClient {
 public:
  static constexpr std::size_t maxBodyBytes = 1024 * 1024;

  CurlHttpClient();
  std::shared_ptr<HttpRequest> Get(std::string url, double timeoutSeconds) override;
};

}  // namespace Platform
