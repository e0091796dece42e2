// The game's HTTP client on libcurl's multi interface: transfers advance only inside pump(),
// which never waits for the network.
#pragma once

#include <memory>
#include <string>

#include "platform/net/http_client.h"

namespace iron {

struct CurlClientOptions {
  /// A CA certificate file trusted in addition to the system's; empty for none.
  std::string extra_ca_file;
  HttpLimits limits;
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
