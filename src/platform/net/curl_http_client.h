// The game's HTTP client on libcurl's multi interface: transfers advance only inside pump(),
// which never waits for the network.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace iron {

struct CurlClientOptions {
  /// A CA certificate file trusted in addition to the system's; empty for none.
  std::string extra_ca_file;
  /// Bodies beyond this fail with an error: nothing a server sends may exhaust memory.
  std::size_t max_body_bytes = std::size_t{32} << 20;
  /// A server that never accepts, never answers or trickles must not hold a transfer (and the
  /// screen waiting for it) for ever: each of these ends it as a failed transfer.
  std::chrono::milliseconds connect_timeout{10'000};
  /// No byte received for this long.
  std::chrono::milliseconds stall_timeout{15'000};
  /// The whole transfer, however fast its bytes come.
  std::chrono::milliseconds deadline{60'000};
};

class CurlHttpClient final : public HttpClient {
 public:
  explicit CurlHttpClient(CurlClientOptions options = {});
  ~CurlHttpClient() override;

  std::shared_ptr<const HttpRequest> get(const std::string& url) override;
  void pump() override;
  std::size_t in_flight() const override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace iron
