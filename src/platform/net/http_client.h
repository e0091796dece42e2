// HTTP(S) GET for the game, driven by the frame loop: a request never blocks a frame and is
// finished by the client's pump in a later frame. Tests and tools may put their own client in
// the runtime before the game first asks for one.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime.h"

namespace iron {

/// One GET. Its owner polls done(); the client fills it in once.
class HttpRequest {
 public:
  bool done() const { return done_; }
  /// Empty on success; otherwise the transport's message, or "<code> <status name>" for an HTTP
  /// status of 400 and above.
  const std::string& error() const { return error_; }
  /// The HTTP status, 0 when no response arrived.
  int status() const { return status_; }
  /// The response body, also for an error status (it is no image then, which readers rely on).
  const std::string& body() const { return body_; }

  /// Called once by the client that runs the request.
  void finish(int status, std::string body, std::string transport_error);

 private:
  bool done_ = false;
  int status_ = 0;
  std::string body_;
  std::string error_;
};

class HttpClient : public FrameService {
 public:
  /// Starts a GET of `url` (http or https only). The request finishes in a later frame; dropping
  /// every handle to it before then cancels it.
  virtual std::shared_ptr<const HttpRequest> get(const std::string& url) = 0;
  /// Requests started and neither finished nor cancelled yet.
  virtual std::size_t in_flight() const = 0;

  /// Whether the internet looks reachable: forced on or off when set, otherwise the system's
  /// view (a default route exists). Never blocks.
  bool internet_reachable() const;
  void force_reachability(std::optional<bool> reachable) { forced_ = reachable; }

 protected:
  /// The system's view of the reachability, when not forced.
  virtual bool system_reachable() const;

 private:
  std::optional<bool> forced_;
};

/// "404 Not Found", "500 Internal Server Error"...: the error text of an HTTP status.
std::string http_status_error(int status);

/// Whether the system has a route off this machine; true when it can't tell.
bool system_has_network();

/// The runtime's client. Made on first use by make_http_client and put in by use_http_client.
HttpClient& http(Runtime& runtime);
/// The network client the settings ask for: "ca_file" names an extra trusted CA file,
/// "net_connect_timeout_s", "net_stall_timeout_s" and "net_deadline_s" bound every transfer (10,
/// 15 and 60 s by default).
std::unique_ptr<HttpClient> make_http_client(Runtime& runtime);
/// Makes `client` the runtime's, before the game first asks for one; the setting "internet" ("on"
/// or "off") forces its reachability.
HttpClient& use_http_client(Runtime& runtime, std::unique_ptr<HttpClient> client);

}  // namespace iron
