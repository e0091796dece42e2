// A small running game that never reaches the network: the fuzzed inputs name addresses, and a
// fuzzer must not send them anywhere.
#pragma once

#include <memory>
#include <string>

#include "platform/net/http_client.h"
#include "support/test_game.h"

namespace fuzz {

/// Every transfer fails at once, as without a connection.
class NoNetwork final : public iron::HttpClient {
 public:
  std::shared_ptr<const iron::HttpRequest> get(const std::string&) override {
    auto request = std::make_shared<iron::HttpRequest>();
    request->finish(0, {}, "no network");
    return request;
  }
  std::size_t in_flight() const override { return 0; }
  void pump() override {}
};

/// A game in scene `name` (made of `text`), with no network from its first frame.
inline std::unique_ptr<testing_support::TestGame> offline_game(const std::string& name, const std::string& text) {
  auto game = std::make_unique<testing_support::TestGame>(
      testing_support::SceneTexts{{"Empty", R"({"objects": []})"}, {name, text}});
  game->runtime().add_service(std::make_unique<NoNetwork>());
  game->runtime().load_scene_now(name);
  return game;
}

}  // namespace fuzz
