/*
 * Serves canned responses over HTTP or HTTPS from a background thread, and can fill itself with a
 * sample catalogue of games. The constructor binds the port, starts the thread and waits for its
 * loop; after that, set may add or replace responses while requests are being answered.
 * serve_catalogue builds the feed from the server's own base_url and registers the pictures under
 * the same path helpers, so the picture links in the feed lead back to this server.
 */
#include "feed_server.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace feed_server {

// `mutex` guards `routes` and `hits`, which the request handlers use on the server's threads while
// set and hits are called from others.
struct Server::Impl {
  std::unique_ptr<httplib::Server> http;
  mutable std::mutex mutex;
  std::map<std::string, Response> routes;
  std::map<std::string, int> hits;
};

Server::Server(int port, const Tls* tls) : impl_(std::make_unique<Impl>()), tls_(tls != nullptr) {
  if (tls) {
    auto s = std::make_unique<httplib::SSLServer>(tls->certificate.c_str(), tls->key.c_str());
    if (!s->is_valid()) throw std::runtime_error("cannot use the certificate " + tls->certificate.string());
    impl_->http = std::move(s);
  } else {
    impl_->http = std::make_unique<httplib::Server>();
  }
  // The handlers and the thread keep this reference. It stays good because Impl lives on the heap
  // and the destructor joins the thread before impl_ is released.
  Impl& m = *impl_;
  // A game page served from another origin reads the feed and its pictures only when the answers
  // allow it (CORS); a page isolated for threads also needs them marked as shareable.
  m.http->set_default_headers({{"Access-Control-Allow-Origin", "*"}, {"Cross-Origin-Resource-Policy", "cross-origin"}});
  // Answers the question a browser asks before some cross-origin requests. The headers it wants to
  // send are echoed back as allowed, and 204 says that there is no body.
  m.http->Options(R"(/.*)", [](const httplib::Request& request, httplib::Response& response) {
    response.status = 204;
    response.set_header("Access-Control-Allow-Methods", "GET");
    response.set_header("Access-Control-Allow-Headers", request.get_header_value("Access-Control-Request-Headers"));
    response.set_header("Access-Control-Max-Age", "86400");
  });
  m.http->Get(R"(/.*)", [&m](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(m.mutex);
    // Counted before the look-up, so requests for unknown paths, answered with 404, show up in
    // hits as well.
    ++m.hits[request.path];
    const auto it = m.routes.find(request.path);
    if (it == m.routes.end()) {
      response.status = 404;
      response.set_content("no such path", "text/plain");
      return;
    }
    response.status = it->second.status;
    response.set_content(it->second.body, it->second.content_type.c_str());
  });
  // Loopback only: this server is for the machine it runs on.
  port_ = port == 0 ? m.http->bind_to_any_port("127.0.0.1") : (m.http->bind_to_port("127.0.0.1", port) ? port : -1);
  // Thrown before the thread exists, so there is nothing to join on this path.
  if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
  // Binding is already done, so host and base_url have their final port before the first request
  // is served.
  thread_ = std::thread([&m] { m.http->listen_after_bind(); });
  // stop() is ignored until the loop runs, so the constructor waits for it.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!m.http->is_running() && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

Server::~Server() {
  // stop makes listen_after_bind return; without it the join would wait forever.
  impl_->http->stop();
  if (thread_.joinable()) thread_.join();
}

std::string Server::host() const { return "127.0.0.1:" + std::to_string(port_); }
std::string Server::base_url() const { return (tls_ ? "https://" : "http://") + host(); }

void Server::set(const std::string& path, Response response) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[path] = std::move(response);
}

int Server::hits(const std::string& path) const {
  std::lock_guard lock(impl_->mutex);
  // Uses find because operator[] would add an entry for a path nobody has requested, and cannot be
  // called on a const map.
  const auto it = impl_->hits.find(path);
  return it == impl_->hits.end() ? 0 : it->second;
}

std::vector<Game> sample_games(const std::string& own_package) {
  return {{own_package, "Ironpolis", 0x3a5f8f},
          {"example.ironworks.rustbelt", "Rustbelt Racer", 0xc0392b},
          {"example.ironworks.harbour", "Harbour Titans", 0x27ae60},
          {"example.ironworks.skyline", "Skyline Siege", 0x8e44ad}};
}

std::string icon_path(const Game& g) { return "/images/" + g.packagename + "/icon.png"; }
std::string background_path(const Game& g) { return "/images/" + g.packagename + "/background.jpg"; }
std::string full_path(const Game& g) { return "/images/" + g.packagename + "/full.jpg"; }
std::string store_link(const Game& g) { return "https://play.ironpolis.example/store/" + g.packagename; }

std::string feed_document(const std::vector<Game>& games, const std::string& base_url,
                          const std::string& own_package) {
  nlohmann::json list = nlohmann::json::array();
  for (const Game& g : games) {
    nlohmann::json entry = {{"packagename", g.packagename}, {"GameName", g.name},
                            {"icon", base_url + icon_path(g)},   {"image", base_url + background_path(g)},
                            {"fullimage", base_url + full_path(g)}, {"linkofgame", store_link(g)}};
    // Only the entry of the game itself carries the three advertising flags; the other entries
    // lack the keys altogether.
    if (g.packagename == own_package) {
      // One flag as a number, two as decimal texts: the feed has carried both.
      entry["BannerAd"] = 1;
      entry["Interstitial"] = "1";
      entry["Slider"] = "0";
    }
    list.push_back(std::move(entry));
  }
  return nlohmann::json{{"title", "More games from Ironworks"}, {"games", list}}.dump(2);
}

// Needs a constructed server, since the feed contains its address and port. The same document is
// registered under two paths, and each game gets three pictures in its own colour.
void serve_catalogue(Server& server, const std::vector<Game>& games, const std::string& own_package) {
  const std::string feed = feed_document(games, server.base_url(), own_package);
  server.set("/games/getjson", {200, "application/json", feed});
  server.set("/things/bJK7.json", {200, "application/json", feed});
  for (const Game& g : games) {
    server.set(icon_path(g), {200, "image/png", make_png(128, 128, g.colour)});
    server.set(background_path(g), {200, "image/jpeg", make_jpeg(640, 200, g.colour)});
    server.set(full_path(g), {200, "image/jpeg", make_jpeg(360, 640, g.colour)});
  }
}

namespace {
// Returns rows of RGB bytes in the given colour, 0xRRGGBB, with a lighter diagonal band. 0x3a5f8f
// gives 58, 95, 143; inside the band each channel moves halfway to 255, to 156, 175, 199.
std::vector<unsigned char> pixels(int width, int height, std::uint32_t colour) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const unsigned char base[3] = {static_cast<unsigned char>(colour >> 16), static_cast<unsigned char>(colour >> 8),
                                 static_cast<unsigned char>(colour)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Both terms are percentages of the size, so the band crosses a picture of any shape. In a
      // 128 by 128 icon, pixel (64, 64) gives 50 + 50 = 100 and lies in the band.
      const int d = x * 100 / width + y * 100 / height;  // 0 … 198 along the diagonal
      const bool band = d > 80 && d < 120;
      for (int c = 0; c < 3; ++c) {
        const int v = band ? base[c] + (255 - base[c]) / 2 : base[c];
        rgb[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3 + c] =
            static_cast<unsigned char>(v);
      }
    }
  return rgb;
}

// The writer may deliver a picture in several pieces, so each call adds to the string that
// `context` points to.
void append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

std::string make_png(int width, int height, std::uint32_t colour) {
  std::string out;
  // The last argument is the length of a row in bytes, three per pixel without padding. The
  // temporary from pixels lives until the call has returned.
  stbi_write_png_to_func(append, &out, width, height, 3, pixels(width, height, colour).data(), width * 3);
  return out;
}

std::string make_jpeg(int width, int height, std::uint32_t colour) {
  std::string out;
  // 95 is the JPEG quality, on a scale up to 100.
  stbi_write_jpg_to_func(append, &out, width, height, 3, pixels(width, height, colour).data(), 95);
  return out;
}

}  // namespace feed_server
