// A game whose promotion settings point at a loopback feed server, and the waits that let real
// transfers finish between frames.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "feed_server.h"
#include "platform/image/picture_decoder.h"
#include "platform/net/http_client.h"
#include "platform/ui/widgets.h"
#include "promo/CallForData.h"
#include "support/run_game.h"
#include "support/test_game.h"

namespace promo_test {

inline const std::string kOwnPackage = "example.ironworks.ironpolis";

/// The menu fixture: CallForData with its panels and list builder, the rotating button inside
/// the icon panel, and Tiv_Ads on "Interstitial".
inline std::string menu_scene() {
  return testing_support::read_file(std::string(IRONPOLIS_TEST_DATA) + "/promo/scenes/PromoMenu.json");
}

/// Settings of a run against `feed` as the feed service, the own package name, then `more`.
inline iron::RuntimeConfig config_for(const feed_server::Server& feed, std::vector<std::pair<std::string, std::string>> more = {}) {
  iron::RuntimeConfig config;
  config.settings = {{"feed_host", feed.host()}, {"package_name", kOwnPackage}};
  config.settings.insert(config.settings.end(), more.begin(), more.end());
  return config;
}

/// Runs frames of no game time until `done` holds, giving real transfers real time; false when
/// it still doesn't after 10 s.
inline bool pump_until(testing_support::TestGame& game, const std::function<bool()>& done) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    game.runtime().run_frame(0.0);
  }
  return true;
}

/// No transfer under way and no downloaded picture still decoding.
inline bool network_idle(testing_support::TestGame& game) {
  return iron::http(game.runtime()).in_flight() == 0 && iron::picture_decoder(game.runtime()).pending() == 0;
}

/// One frame, then frames of no game time until no transfer is left.
inline void settle(testing_support::TestGame& game) {
  game.runtime().run_frame(0.0);
  ASSERT_TRUE(pump_until(game, [&] { return network_idle(game); })) << "network still busy";
}

/// Frames of 1/60 s covering `seconds` of game time, each followed by frames of no game time
/// until the network is idle: transfers take no game time, which keeps timings exact.
inline void play(testing_support::TestGame& game, double seconds) {
  for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
    game.frames(1);
    ASSERT_TRUE(pump_until(game, [&] { return network_idle(game); })) << "network still busy";
  }
}

/// 0xRRGGBB of the top left texel of a picture; 0 for none.
inline std::uint32_t colour_of(const iron::PictureRef& picture) {
  return picture && picture->texture ? picture->texture->texel(0, 0) >> 8 : 0;
}

/// Whether two 0xRRGGBB colours are within a few levels per channel (JPEG is lossy).
inline bool near_colour(std::uint32_t a, std::uint32_t b) {
  for (int shift : {0, 8, 16}) {
    const int ca = static_cast<int>((a >> shift) & 0xff), cb = static_cast<int>((b >> shift) & 0xff);
    if (ca - cb > 6 || cb - ca > 6) return false;
  }
  return true;
}

/// Log lines of the game that equal one of `wanted`, in order.
inline std::vector<std::string> logs_among(const testing_support::TestGame& game, const std::vector<std::string>& wanted) {
  std::vector<std::string> found;
  for (const std::string& line : game.logs())
    if (std::find(wanted.begin(), wanted.end(), line) != wanted.end()) found.push_back(line);
  return found;
}

/// URLs the game opened, in order.
inline std::vector<std::string> opened_urls(testing_support::TestGame& game) {
  std::vector<std::string> urls;
  for (auto& e : game.device().entries())
    if (e.kind == iron::RecordingDevice::Entry::Kind::kUrl) urls.push_back(e.text);
  return urls;
}

}  // namespace promo_test
