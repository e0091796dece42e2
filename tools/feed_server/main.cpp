// ironpolis_feed_server: the sample promotion feed on this machine, for playing the game's
// cross-promotion without the publisher's service. See README.md.
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>

#include <CLI/CLI.hpp>

#include "feed_server.h"

namespace {
// Builds one list of sample games and serves it over HTTP and, when a TLS port is given, from a
// second server over HTTPS. Once the servers run, the main thread only polls the flag that the
// signal handler sets; leaving the try block then destroys them. An exception thrown inside that
// block is printed and ends the program with status 1.
volatile std::sig_atomic_t stop_requested = 0;
// Very little is allowed in a signal handler, so this one only sets the flag and leaves the
// stopping to the loop in main.
void request_stop(int) { stop_requested = 1; }
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Serves a sample promotion feed with generated pictures on 127.0.0.1."};
  int port = 8765;
  int tls_port = 0;
  std::string own_package = "example.ironworks.ironpolis";
  // The made certificate lives outside the work tree, so it is never committed.
  const auto folder = dev_tls::private_folder("ironpolis-feed-server");
  feed_server::Tls tls{folder / "cert.pem", folder / "key.pem"};
  cli.add_option("--port", port, "HTTP port of the feed (--feed-host 127.0.0.1:PORT)")->capture_default_str();
  cli.add_option("--tls-port", tls_port, "Also serve over HTTPS on this port (--promo-doc-host localhost:PORT)");
  auto* cert = cli.add_option("--cert", tls.certificate, "HTTPS certificate, made (self-signed) when missing; pass it to --ca-file")
      ->capture_default_str();
  cli.add_option("--key", tls.key, "Key of the HTTPS certificate, made with it")->capture_default_str();
  cli.add_option("--own-package", own_package, "Package name of the running game's own entry (--package-name)")
      ->capture_default_str();
  CLI11_PARSE(cli, argc, argv);

  try {
    const auto games = feed_server::sample_games(own_package);
    feed_server::Server http(port);
    feed_server::serve_catalogue(http, games, own_package);
    // With --port 0 the server finds a free port itself, so the address is taken from it and not
    // from `port`.
    std::cout << "feed: " << http.base_url() << "/games/getjson\n";

    // A Server can be neither copied nor moved, so emplace builds it in place, and only when HTTPS
    // is asked for.
    std::optional<feed_server::Server> https;
    if (tls_port) {
      if (folder.empty() && cert->count() == 0) {
        std::cerr << "ironpolis_feed_server: no private folder for a certificate in "
                  << std::filesystem::temp_directory_path().string() << "; name one with --cert and --key\n";
        return 1;
      }
      // A certificate file that already exists is used as it is, so a client set up to trust it
      // keeps working on the next run.
      if (!std::filesystem::exists(tls.certificate) && !feed_server::write_self_signed_certificate(tls)) {
        std::cerr << "ironpolis_feed_server: cannot make a certificate (is openssl installed?)\n";
        return 1;
      }
      https.emplace(tls_port, &tls);
      feed_server::serve_catalogue(*https, games, own_package);
      std::cout << "fixed document: https://localhost:" << tls_port << "/things/bJK7.json (trust "
                << std::filesystem::absolute(tls.certificate).string() << ")\n";
    }
    std::cout << "Ctrl-C stops." << std::endl;
    std::signal(SIGINT, request_stop);
    std::signal(SIGTERM, request_stop);
    while (!stop_requested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } catch (const std::exception& e) {
    std::cerr << "ironpolis_feed_server: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
