/*
 * Fetches URLs with HTTP GET through a libcurl opened at run time. Building a request validates
 * its input and prepares the transfer, but bytes move only while done or Wait drives the multi
 * handle. A transfer that ends, well or badly, frees its curl handles and then records the
 * outcome, after which done answers without touching curl. The table of library functions is
 * shared by all requests and is never unloaded.
 */
#include "platform/net/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <type_traits>

namespace Platform {

namespace {

// libcurl, opened on the first request: the commands that never fetch anything (every game
// session answers its look-ups offline) do not load it and the thirty libraries it needs.
struct Curl {
  // These signatures must match libcurl's own, variadic ones included, because the cast in
  // OpenCurl checks nothing.
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  void (*easy_cleanup)(CURL*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
  CURLMcode (*multi_poll)(CURLM*, curl_waitfd[], unsigned int, int, int*);
  const char* (*multi_strerror)(CURLMcode);
  CURLMcode (*multi_cleanup)(CURLM*);
};

// The library's functions, or null when it cannot be opened (the requests then fail).
const Curl* OpenCurl() {
  // The initialiser runs once, even with several threads asking, and a failure is remembered too:
  // later requests do not retry.
  static const Curl* opened = []() -> const Curl* {
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    static Curl curl;
    bool found = true;
    auto bind = [&](auto& function, const char* name) {
      function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      // One missing function makes the whole table unusable, so callers need only test the table
      // for null.
      found = found && function;
    };
    bind(curl.global_init, "curl_global_init");
    bind(curl.easy_init, "curl_easy_init");
    bind(curl.easy_setopt, "curl_easy_setopt");
    bind(curl.easy_getinfo, "curl_easy_getinfo");
    bind(curl.easy_strerror, "curl_easy_strerror");
    bind(curl.easy_cleanup, "curl_easy_cleanup");
    bind(curl.multi_init, "curl_multi_init");
    bind(curl.multi_add_handle, "curl_multi_add_handle");
    bind(curl.multi_remove_handle, "curl_multi_remove_handle");
    bind(curl.multi_perform, "curl_multi_perform");
    bind(curl.multi_info_read, "curl_multi_info_read");
    bind(curl.multi_poll, "curl_multi_poll");
    bind(curl.multi_strerror, "curl_multi_strerror");
    bind(curl.multi_cleanup, "curl_multi_cleanup");
    if (!found) return nullptr;
    curl.global_init(CURL_GLOBAL_DEFAULT);  // once per process, before the first transfer
    return &curl;
  }();
  return opened;
}

// Declared long because curl reads this option from a variadic argument as a long.
constexpr long maxRedirects = 5;
constexpr int waitSliceMs = 100;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The length test comes first because std::equal reads as many characters of text as the prefix
  // has.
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
  // curl holds the address of this object and of its error buffer, so a request cannot be copied
  // or moved.
  CurlRequest(const CurlRequest&) = delete;
  CurlRequest& operator=(const CurlRequest&) = delete;

  bool done() override {
    // The handles are gone once the request has finished, so curl must not be called again.
    if (finished()) return true;
    int running = 0;
    CURLMcode code = curl_->multi_perform(multi_, &running);
    if (code != CURLM_OK) {
      Fail(curl_->multi_strerror(code));
      return true;
    }
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi_, &left)) {
      if (message->msg == CURLMSG_DONE) {
        // Complete frees the handles the message belongs to, so the result goes by value and the
        // loop stops here.
        Complete(message->data.result);
        break;
      }
    }
    return finished();
  }

  // Each poll sleeps until the connection has activity or 100 ms pass, so the timeout is noticed
  // even when nothing arrives.
  void Wait() override {
    while (!done()) curl_->multi_poll(multi_, nullptr, 0, waitSliceMs, nullptr);
  }

 private:
  void Start(const std::string& url) {
    // NaN compares false with everything, so the finite test is what stops it.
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
    if (!curl_) {
      Fail("libcurl (libcurl.so.4) cannot be opened");
      return;
    }
    multi_ = curl_->multi_init();
    easy_ = curl_->easy_init();
    if (!multi_ || !easy_) {
      Fail("cannot start a transfer");
      return;
    }
    // Capped at a day before the conversion so the value fits a long, and at least 1 because curl
    // takes 0 as no timeout: 2.5 s gives 2500, 0.0002 s gives 1.
    long timeoutMs = std::max(1L, std::lround(std::min(timeoutSeconds_, 86400.0) * 1000));
    // The chain stops at the first option refused, so a libcurl that lacks one of these limits
    // fails the request instead of running without it.
    bool configured = curl_->easy_setopt(easy_, CURLOPT_URL, url.c_str()) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, protocols) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_MAXREDIRS, maxRedirects) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
                      // Ending a transfer whose name look-up is still running would otherwise wait for the
                      // resolver thread: as long as the name server takes, however short the timeout.
                      curl_->easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE,
                                         static_cast<curl_off_t>(CurlHttpClient::maxBodyBytes)) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlRequest::OnData) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_) == CURLE_OK &&
                      curl_->easy_setopt(easy_, CURLOPT_USERAGENT, "capeline/" CAPELINE_VERSION) == CURLE_OK;
    if (!configured) {
      Fail(errorBuffer_[0] ? errorBuffer_ : "cannot configure the transfer");
      return;
    }
    if (curl_->multi_add_handle(multi_, easy_) != CURLM_OK) {
      Fail("cannot start a transfer");
      return;
    }
    added_ = true;
  }

  // The body grows only up to the cap; curl then ends the transfer with a write error.
  static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<CurlRequest*>(self);
    std::size_t bytes = size * count;
    // Counts what really arrives, which covers answers that announce no length: 1048576 bytes in
    // total pass, one more is refused.
    if (request->received_.size() + bytes > CurlHttpClient::maxBodyBytes) {
      request->tooLarge_ = true;
      return 0;
    }
    request->received_.append(data, bytes);
    return bytes;
  }

  void Complete(CURLcode result) {
    long status = 0;
    curl_->easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    if (result == CURLE_OK) {
      if (status < 200 || status > 299) error = "HTTP status " + std::to_string(status);
    } else if (result == CURLE_FILESIZE_EXCEEDED || (result == CURLE_WRITE_ERROR && tooLarge_)) {
      error = "the answer is larger than " + std::to_string(CurlHttpClient::maxBodyBytes) + " bytes";
    } else {
      error = errorBuffer_[0] ? errorBuffer_ : curl_->easy_strerror(result);
      if (result == CURLE_OPERATION_TIMEDOUT) error = "timed out after " + SecondsText(timeoutSeconds_) + " s: " + error;
    }
    // The status had to be read first, as this closes the handle it comes from.
    Release();
    Finish(status, std::move(received_), std::move(error));
  }

  // Ends the request with status 0 and no body, dropping anything received so far.
  void Fail(std::string error) {
    Release();
    Finish(0, "", std::move(error));
  }

  // Closes the connection as soon as the outcome is known.
  void Release() {
    // An easy handle has to leave its multi handle before either is cleaned up; nulling both
    // afterwards lets the destructor call this again without effect.
    if (added_) curl_->multi_remove_handle(multi_, easy_);
    added_ = false;
    if (easy_) curl_->easy_cleanup(easy_);
    if (multi_) curl_->multi_cleanup(multi_);
    easy_ = nullptr;
    multi_ = nullptr;
  }

  // Set before the constructor body runs, as Start relies on it.
  const Curl* curl_ = OpenCurl();
  double timeoutSeconds_;
  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  bool added_ = false;
  bool tooLarge_ = false;
  std::string received_;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

// Bad input does not give null but a request that is already finished with an error; dropping the
// last pointer ends a running transfer.
std::shared_ptr<HttpRequest> CurlHttpClient::Get(std::string url, double timeoutSeconds) {
  return std::make_shared<CurlRequest>(url, timeoutSeconds);
}

}  // namespace Platform
