// The HTTP client on the real network stack, against the loopback feed server over HTTP and
// HTTPS: what a finished request holds, what never reaches the network, and how the frame loop
// drives it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "feed_server.h"
#include "platform/net/curl_http_client.h"
#include "support/run_game.h"
#include "support/stalled_server.h"
#include "support/test_game.h"

namespace {

// Pumps `client` until `request` is done; false after 10 s.
bool finish(iron::HttpClient& client, const iron::HttpRequest& request) {
  // The steady clock keeps the limit at 10 s even if the system time is changed meanwhile.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!request.done() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client.pump();
  }
  return request.done();
}

TEST(HttpClient, FinishedRequestsCarryTheBodyOrAnErrorText) {
  feed_server::Server server;
  server.set("/ok", {200, "text/plain", "hello"});
  server.set("/missing", {404, "text/html", "<h1>no</h1>"});
  server.set("/broken", {500, "text/plain", "oops"});
  server.set("/teapot", {418, "text/plain", ""});
  server.set("/big", {200, "text/plain", std::string(5000, 'x')});
  struct Case {
    std::string url;
    int status;
    std::string error;  // exact, or a prefix when it ends in "*"
    std::string body;
  };
  const std::string base = server.base_url();
  // Port 1 stands for an address where nobody listens: no answer means status 0, and the wording
  // is left open. The 5000-byte body breaks the client's limit of 1000, so the request keeps its
  // status of 200 yet ends in an error.
  const Case cases[] = {
      {base + "/ok", 200, "", "hello"},
      {base + "/missing", 404, "404 Not Found", "<h1>no</h1>"},
      {base + "/broken", 500, "500 Internal Server Error", "oops"},
      {base + "/teapot", 418, "418 Client Error", ""},
      {base + "/big", 200, "response larger than 1000 bytes", ""},
      {"http://127.0.0.1:1/", 0, "*", ""},
      {"file:///etc/passwd", 0, "not an http or https address: file:///etc/passwd", ""},
      {"ftp://127.0.0.1/x", 0, "not an http or https address: ftp://127.0.0.1/x", ""},
      {"", 0, "not an http or https address: ", ""},
  };
  iron::CurlHttpClient client({.extra_ca_file = "", .limits = {.max_body_bytes = 1000}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    const auto request = client.get(c.url);
    // Even an address refused outright is reported only by a later pump, so callers can treat all
    // requests alike.
    EXPECT_FALSE(request->done()) << "never finished inside get()";
    ASSERT_TRUE(finish(client, *request));
    EXPECT_EQ(request->status(), c.status);
    // A lone "*" accepts any text as long as there is one; the other errors are compared whole.
    if (c.error == "*")
      EXPECT_FALSE(request->error().empty());
    else
      EXPECT_EQ(request->error(), c.error);
    // The body is checked for successes and for HTTP errors, whose pages are kept. For the
    // oversized answer and for requests without a status it is left open.
    if (c.error.empty() || c.status >= 400) {
      EXPECT_EQ(request->body(), c.body);
    }
  }
  EXPECT_EQ(client.in_flight(), 0u);
  // One hit shows that the request was sent once.
  EXPECT_EQ(server.hits("/ok"), 1);
}

TEST(HttpClient, AServerThatNeverAnswersEndsInAnErrorByTheStallTimeOrTheDeadline) {
  testing_support::StalledServer stalled;
  struct Case {
    const char* name;
    iron::CurlClientOptions options;
    std::string error;  // its start
  };
  // Each case makes one limit short and sets the other to 30 s, well past the 10 s that finish()
  // waits, so only the limit under test can end the request in time.
  const auto timeouts = [](int stall_ms, int deadline_ms) {
    iron::CurlClientOptions options;
    options.limits.stall_timeout = std::chrono::milliseconds(stall_ms);
    options.limits.deadline = std::chrono::milliseconds(deadline_ms);
    return options;
  };
  const Case cases[] = {
      {"stall", timeouts(1000, 30'000), "Operation too slow"},
      {"deadline", timeouts(30'000, 500), "Operation timed out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    iron::CurlHttpClient client(c.options);
    const auto request = client.get("http://" + stalled.host() + "/games/getjson");
    ASSERT_TRUE(finish(client, *request));
    EXPECT_EQ(request->status(), 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The rest of the message may vary from run to run.
    EXPECT_EQ(request->error().rfind(c.error, 0), 0u) << request->error();
    EXPECT_EQ(client.in_flight(), 0u);
  }
}

TEST(HttpClient, DroppingTheLastHandleCancelsTheRequest) {
  feed_server::Server server;
  iron::CurlHttpClient client;
  // The returned handle is not kept, so it is gone at the end of this statement. The request still
  // counts as in flight until the next pump() notices and drops it.
  client.get(server.base_url() + "/anything");
  EXPECT_EQ(client.in_flight(), 1u);
  client.pump();
  EXPECT_EQ(client.in_flight(), 0u);
}

TEST(HttpClient, HttpsTrustsTheExtraCaAndNothingUnknown) {
  testing_support::TempDir dir;
  const feed_server::Tls tls{dir.path() / "cert.pem", dir.path() / "key.pem"};
  // The certificate must be on disk before the server is made from its paths.
  ASSERT_TRUE(feed_server::write_self_signed_certificate(tls));
  feed_server::Server server(0, &tls);
  server.set("/doc", {200, "application/json", "{}"});
  struct Case {
    const char* name;
    std::string ca;
    std::string host;
    bool ok;
  };
  const std::string port = std::to_string(server.port());
  // A self-signed certificate is its own authority, so naming it as the extra CA file is enough to
  // trust it. It has to cover both the name and the address, since the host in the URL is checked
  // against it.
  const Case cases[] = {{"trusted, by name", tls.certificate.string(), "localhost", true},
                        {"trusted, by address", tls.certificate.string(), "127.0.0.1", true},
                        {"not trusted", "", "localhost", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The CA file is fixed when a client is made, so each case needs a client of its own.
    iron::CurlHttpClient client({.extra_ca_file = c.ca, .limits = {}});
    const auto request = client.get("https://" + c.host + ":" + port + "/doc");
    ASSERT_TRUE(finish(client, *request));
    EXPECT_EQ(request->error().empty(), c.ok) << request->error();
    EXPECT_EQ(request->body(), c.ok ? "{}" : "");
  }
}

TEST(HttpClient, TheRuntimeMakesItFromTheSettingsAndPumpsItEveryFrame) {
  testing_support::TempDir dir;
  const feed_server::Tls tls{dir.path() / "cert.pem", dir.path() / "key.pem"};
  ASSERT_TRUE(feed_server::write_self_signed_certificate(tls));
  feed_server::Server server(0, &tls);
  server.set("/doc", {200, "text/plain", "through the frames"});
  iron::RuntimeConfig config;
  // One setting reaches the TLS check, the other the reachability answer; both must arrive through
  // the runtime.
  config.settings = {{"ca_file", tls.certificate.string()}, {"internet", "off"}};
  testing_support::TestGame game({{"Empty", R"({"objects": []})"}}, config);

  iron::HttpClient& client = iron::http(game.runtime());
  EXPECT_EQ(&iron::http(game.runtime()), &client) << "one client per runtime";
  EXPECT_FALSE(client.internet_reachable()) << "forced off by the setting";
  // A forced answer set in code wins over the setting.
  client.force_reachability(true);
  EXPECT_TRUE(client.internet_reachable());

  const auto request = client.get(server.base_url() + "/doc");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Unlike finish(), this loop does not call pump() itself. Only running frames can complete the
  // request, which shows that the frame loop drives the client.
  while (!request->done() && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    game.frames(1);
  }
  ASSERT_TRUE(request->done());
  EXPECT_EQ(request->error(), "");
  EXPECT_EQ(request->body(), "through the frames");
}

}  // namespace
