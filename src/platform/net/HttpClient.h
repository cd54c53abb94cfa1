// Fetching text from web services without stopping the game.
//
// Get() starts a request and returns at once. The game polls done() from a routine once per
// frame: each call moves the transfer on by whatever is ready and never waits for the
// network. Command-line tools call Wait() instead. Once done() is true the results hold:
// succeeded() for a complete answer with a 2xx status; otherwise error() says why (timeout,
// refused connection, bad answer, an answer too large, a status such as 404, in which case
// status() and body() keep what the server sent). The game reaches the client in use
// through HttpClient::Current(); tests put their own in its place.
#pragma once

#include <memory>
#include <string>

namespace Platform {

class HttpRequest {
 public:
  virtual ~HttpRequest() = default;

  // Never blocks. Advances the transfer and tells whether it has ended.
  virtual bool done() = 0;
  // Blocks until the request has ended. Not for frame code.
  virtual void Wait() = 0;

  bool succeeded() const { return finished_ && error_.empty(); }
  // The HTTP status of the answer; 0 when none arrived.
  long status() const { return status_; }
  const std::string& body() const { return body_; }
  const std::string& error() const { return error_; }

 protected:
  // Records the outcome; an empty error means success.
  void Finish(long status, std::string body, std::string error);
  bool finished() const { return finished_; }

 private:
  bool finished_ = false;
  long status_ = 0;
  std::string body_;
  std::string error_;
};

class HttpClient {
 public:
  virtual ~HttpClient() = default;

  // Starts a GET of `url` (http or https) that ends with an error after timeoutSeconds.
  virtual std::shared_ptr<HttpRequest> Get(std::string url, double timeoutSeconds) = 0;

  // The client the game uses. Never null: a CurlHttpClient until one is set.
  static HttpClient& Current();
  // Makes `client` current (not owned; it must outlive its use). Null restores the default.
  static void SetCurrent(HttpClient* client);
};

}  // namespace Platform
