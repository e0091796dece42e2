// HTTP(S) GET for the game, driven by the frame loop: a request never blocks a frame and is
// finished by the client's pump in a later frame. Tests and tools may put their own client in
// the runtime before the game first asks for one.
#pragma once

#include <chrono>
#include <cstddef>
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

/// What one transfer may take, the same in every backend: nothing a server sends may exhaust memory,
/// and a server that never accepts, never answers or trickles must not hold a transfer (and the
/// screen waiting for it) for ever: each limit ends it as a failed transfer.
struct HttpLimits {
  /// Bodies beyond this fail with an error.
  std::size_t max_body_bytes = std::size_t{32} << 20;
  /// Until the connection is made (a page sees no connections: until the answer's headers arrive).
  std::chrono::milliseconds connect_timeout{10'000};
  /// No byte received for this long.
  std::chrono::milliseconds stall_timeout{15'000};
  /// The whole transfer, however fast its bytes come.
  std::chrono::milliseconds deadline{60'000};
};

/// "404 Not Found", "500 Internal Server Error"...: the error text of an HTTP status.
std::string http_status_error(int status);

/// Whether the system has a route off this machine; true when it can't tell.
bool system_has_network();

/// The runtime's client. Made on first use by make_http_client and put in by use_http_client.
HttpClient& http(Runtime& runtime);
/// The system's network client (curl natively, the browser's own fetching in a page; defined by the
/// backend), with the limits the settings ask for (http_limits) and, natively, "ca_file" naming an
/// extra trusted CA file.
std::unique_ptr<HttpClient> make_http_client(Runtime& runtime);
/// The limits "net_connect_timeout_s", "net_stall_timeout_s" and "net_deadline_s" set (10, 15 and
/// 60 s by default); a bad value is logged and the default kept.
HttpLimits http_limits(Runtime& runtime);
/// Makes `client` the runtime's, before the game first asks for one; the setting "internet" ("on"
/// or "off") forces its reachability.
HttpClient& use_http_client(Runtime& runtime, std::unique_ptr<HttpClient> client);

/// The scheme of the publisher's plain-HTTP services (the promotion feed): "http", but "https" in a
/// page, which may only fetch what is as secure as itself.
const char* service_scheme();

}  // namespace iron
