/*
 * Stores a request's outcome and picks the client in use: the one set, else a shared curl client.
 */
#include "platform/net/HttpClient.h"

#include "platform/net/CurlHttpClient.h"

namespace Platform {

namespace {
HttpClient* current = nullptr;
}

void HttpRequest::Finish(long status, std::string body, std::string error) {
  finished_ = true;
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
}

HttpClient& HttpClient::Current() {
  // Built on the first call, even when another client is set.
  static CurlHttpClient fallback;
  return current ? *current : fallback;
}

void HttpClient::SetCurrent(HttpClient* client) { current = client; }

}  // namespace Platform
