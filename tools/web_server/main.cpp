// ironpolis_web_server: serves the browser build's folder with the headers the game's page needs,
// on 127.0.0.1 over HTTP, or with --host on that address over HTTPS (a phone allows the service
// worker and "Add to Home screen" only in a secure context). See README.md, "Play on a phone".
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include <CLI/CLI.hpp>

#include "dev_tls.h"

namespace {
volatile std::sig_atomic_t stop_requested = 0;
void request_stop(int) { stop_requested = 1; }

/// Where a phone fetches the certificate to install it as trusted.
constexpr const char* kCertificatePath = "/ironpolis-dev-ca.crt";

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void configure(httplib::Server& server) {
  // The browser must take the module for WebAssembly and the manifest for an app's.
  server.set_file_extension_and_mimetype_mapping("wasm", "application/wasm");
  server.set_file_extension_and_mimetype_mapping("webmanifest", "application/manifest+json");
  server.set_file_extension_and_mimetype_mapping("data", "application/octet-stream");
  server.set_file_extension_and_mimetype_mapping("js", "text/javascript");
  server.set_default_headers({
      // Cross-origin isolation: without it a page may not share memory between threads.
      {"Cross-Origin-Opener-Policy", "same-origin"},
      {"Cross-Origin-Embedder-Policy", "require-corp"},
      // Every visit asks whether a file changed; the service worker is what keeps the game offline.
      {"Cache-Control", "no-cache"},
      {"X-Content-Type-Options", "nosniff"},
  });
}
}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Serves Ironpolis's browser build: on 127.0.0.1, or over HTTPS on --host for a phone."};
  std::filesystem::path folder = "build/web";
  int port = 8080;
  std::string host;
  const auto cert_folder = dev_tls::private_folder("ironpolis-web-server");
  dev_tls::Files tls;
  cli.add_option("folder", folder, "The build's folder")->check(CLI::ExistingDirectory)->capture_default_str();
  cli.add_option("--port", port, "Port to listen on (0: any free one)")->capture_default_str();
  cli.add_option("--host", host, "Serve HTTPS on this address of the machine, e.g. its address on the home network")
      ->type_name("ADDR");
  auto* cert = cli.add_option("--cert", tls.certificate, "HTTPS certificate (default: made, self-signed, for --host)");
  cli.add_option("--key", tls.key, "Key of the HTTPS certificate")->needs(cert);
  CLI11_PARSE(cli, argc, argv);

  std::unique_ptr<httplib::Server> server;
  if (host.empty()) {
    server = std::make_unique<httplib::Server>();
  } else {
    if (cert->count() == 0) {
      if (cert_folder.empty()) {
        std::cerr << "ironpolis_web_server: no private folder for a certificate in "
                  << std::filesystem::temp_directory_path().string() << "; name one with --cert and --key\n";
        return 1;
      }
      // One certificate per address, made again before it runs out.
      tls = {cert_folder / ("cert-" + host + ".pem"), cert_folder / ("key-" + host + ".pem")};
      if (!dev_tls::still_valid(tls) && !dev_tls::write_self_signed_certificate(tls, {host})) {
        std::cerr << "ironpolis_web_server: cannot make a certificate for " << host << " (is openssl installed?)\n";
        return 1;
      }
    }
    auto https = std::make_unique<httplib::SSLServer>(tls.certificate.c_str(), tls.key.c_str());
    if (!https->is_valid()) {
      std::cerr << "ironpolis_web_server: cannot use the certificate " << tls.certificate.string() << '\n';
      return 1;
    }
    server = std::move(https);
    server->Get(kCertificatePath, [pem = read_file(tls.certificate)](const httplib::Request&, httplib::Response& r) {
      r.set_content(pem, "application/x-x509-ca-cert");
    });
  }
  configure(*server);
  if (!server->set_mount_point("/", folder.string())) {
    std::cerr << "ironpolis_web_server: cannot serve " << folder.string() << '\n';
    return 1;
  }
  const std::string address = host.empty() ? "127.0.0.1" : host;
  const int bound = port == 0 ? server->bind_to_any_port(address) : (server->bind_to_port(address, port) ? port : -1);
  if (bound <= 0) {
    std::cerr << "ironpolis_web_server: cannot listen on " << address << ':' << port << '\n';
    return 1;
  }
  std::thread loop([&] { server->listen_after_bind(); });
  const std::string scheme = host.empty() ? "http" : "https";
  const std::string where = address.find(':') != std::string::npos ? "[" + address + "]" : address;
  std::cout << "web: " << scheme << "://" << where << ':' << bound << "/\n";
  if (!host.empty())
    std::cout << "certificate: " << scheme << "://" << where << ':' << bound << kCertificatePath << " ("
              << std::filesystem::absolute(tls.certificate).string() << ")\n";
  std::cout << "Ctrl-C stops." << std::endl;
  std::signal(SIGINT, request_stop);
  std::signal(SIGTERM, request_stop);
  while (!stop_requested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  server->stop();
  loop.join();
  return 0;
}
