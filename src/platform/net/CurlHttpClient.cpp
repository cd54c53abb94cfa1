#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace Platform {

namespace {

constexpr long maxRedirects = 5;
constexpr int waitSliceMs = 100;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", seconds);
  return text;
}

class CurlRequest final : public HttpRequest {
 public:
  CurlRequest(const std::string& url, double timeoutSeconds) : timeoutSeconds_(timeoutSeconds) { Start(url); }
  ~CurlRequest() override { Release(); }
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  bool done() override {
    if (finished()) return true;
    int running = 0;
    CURLMcode code = curl_multi_perform(multi_, &running);
    if (code != CURLM_OK) {
      Fail(curl_multi_strerror(code));
      return true;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
      if (message->msg == CURLMSG_DONE) {
        Complete(message->data.result);
        break;
      }
    }
    return finished();
  }

  void Wait() override {
    while (!done()) curl_multi_poll(multi_, nullptr, 0, waitSliceMs, nullptr);
  }

 private:
  void Start(const std::string& url) {
    if (!std::isfinite(timeoutSeconds_) || timeoutSeconds_ <= 0) {
      Fail("the timeout must be a positive number of seconds, not " + SecondsText(timeoutSeconds_));
      return;
    }
    // An https request stays on https through its redirects.
    const char* protocols = nullptr;
    if (StartsWithNoCase(url, "https://")) {
      protocols = "https";
    } else if (StartsWithNoCase(url, "http://")) {
      protocols = "http,https";
    } else {
      Fail("only http:// and https:// addresses are fetched");
      return;
    }
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    if (!multi_ || !easy_) {
      Fail("cannot start a transfer");
      return;
    }
    long timeoutMs = std::max(1L, std::lround(std::min(timeoutSeconds_, 86400.0) * 1000));
    bool configured =
        curl_easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, protocols) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, maxRedirects) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        // Ending a transfer whose name look-up is still running would otherwise wait for the
        // resolver thread: as long as the name server takes, however short the timeout.
        curl_easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(CurlHttpClient::maxBodyBytes)) ==
            CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnData) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) == CURLE_OK &&
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, "capeline/" CAPELINE_VERSION) == CURLE_OK;
    if (!configured) {
      Fail(errorBuffer_[0] ? errorBuffer_ : "cannot configure the transfer");
      return;
    }
    if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      Fail("cannot start a transfer");
      return;
    }
    added_ = true;
  }

  // The body grows only up to the cap; curl then ends the transfer with a write error.
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    std::size_t bytes = size * count;
    if (request->received_.size() + bytes > CurlHttpClient::maxBodyBytes) {
      request->tooLarge_ = true;
      return 0;
    }
    request->received_.append(data, bytes);
    return bytes;
  }

  void Complete(CURLcode result) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (result == CURLE_OK) {
      if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
    } else if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && tooLarge_)) {
      error = "the answer is larger than " + std::to_string(CurlHttpClient::maxBodyBytes) + " bytes";
    } else {
      error = errorBuffer_[0] ? errorBuffer_ : curl_easy_strerror(result);
      if (result == CURLE_OPERATION_TIMEDOUT) error = "timed out after " + SecondsText(timeoutSeconds_) + " s: " + error;
    }
    Release();
    Finish(status, std::move(received_), std::move(error));
  }

  void Fail(std::string error) {
    Release();
    Finish(0, "", std::move(error));
  }

  // Closes the connection as soon as the outcome is known.
  void Release() {
    if (added_) curl_multi_remove_handle(multi_, easy_);
    added_ = false;
    if (easy_) curl_easy_cleanup(easy_);
    if (multi_) curl_multi_cleanup(multi_);
    easy_ = nullptr;
    multi_ = nullptr;
  }

  double timeoutSeconds_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  bool added_ = false;
  bool tooLarge_ = false;
  std::string received_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

CurlHttpClient::CurlHttpClient() {
  // Once per process, before the first transfer.
  static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialised;
}

std::shared_ptr<HttpRequest> CurlHttpClient::Get(std::string url, double timeoutSeconds) {
  return std::make_shared<CurlRequest>(url, timeoutSeconds);
}

}  // namespace Platform
