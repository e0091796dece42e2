// A promotion feed server on the loopback interface, for playing the cross-promotion without the
// publisher's service and for the tests: a table of paths and canned answers, plus a sample
// catalogue of games with generated pictures.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dev_tls.h"

namespace feed_server {

struct Response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
};

/// HTTPS instead of HTTP: the certificate and key files (PEM).
using Tls = dev_tls::Files;
using dev_tls::write_self_signed_certificate;

class Server {
 public:
  /// Listens on 127.0.0.1:`port` (0: a free port), over HTTPS when `tls` is given. Throws
  /// std::runtime_error when it can't.
  explicit Server(int port = 0, const Tls* tls = nullptr);
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;
  ~Server();

  int port() const { return port_; }
  /// "http://127.0.0.1:<port>" or "https://...".
  std::string base_url() const;
  /// "127.0.0.1:<port>", the form the game's host settings take.
  std::string host() const;

  /// Answers GETs of `path` (no query) with `response` from now on; other paths get 404.
  void set(const std::string& path, Response response);
  /// GETs received for `path` so far.
  int hits(const std::string& path) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
  bool tls_ = false;
  std::thread thread_;
};

/// One game of a sample feed.
struct Game {
  std::string packagename;
  std::string name;
  std::uint32_t colour;  ///< 0xRRGGBB of its pictures
};

/// The sample games: the running game's own entry first, then three others.
std::vector<Game> sample_games(const std::string& own_package);

/// Where a game's pictures are served: /images/<package>/icon.png, background.jpg, full.jpg.
std::string icon_path(const Game& g);
std::string background_path(const Game& g);
std::string full_path(const Game& g);
/// Store page of a game: https://play.ironpolis.example/store/<package>.
std::string store_link(const Game& g);

/// The feed document of `games`, picture addresses under `base_url`; the entry of `own_package`
/// also carries the "BannerAd", "Interstitial" and "Slider" flags.
std::string feed_document(const std::vector<Game>& games, const std::string& base_url,
                          const std::string& own_package);

/// Puts the feed at /games/getjson, the same list at /things/bJK7.json and every picture on `server`.
void serve_catalogue(Server& server, const std::vector<Game>& games, const std::string& own_package);

/// Generated pictures: `colour` (0xRRGGBB) with a lighter diagonal band, so a picture is
/// recognisable on screen; the top left corner is plain `colour` (within a few levels in a JPEG).
std::string make_png(int width, int height, std::uint32_t colour);
std::string make_jpeg(int width, int height, std::uint32_t colour);

}  // namespace feed_server
