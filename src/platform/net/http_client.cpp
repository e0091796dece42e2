/*
 * Settles what a request ends with, which client a runtime uses and whether the machine seems to
 * have a network. http() returns the runtime's client, making one on first use, and
 * use_http_client() installs one and applies the reachability override from the settings. Without
 * an override the kernel's routing tables decide, and no packet is sent. http_limits() reads the
 * timeouts a new client works with.
 */
#include "platform/net/http_client.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace iron {

void HttpRequest::finish(int status, std::string body, std::string transport_error) {
  // The first result stands; later calls change nothing.
  if (done_) return;
  done_ = true;
  status_ = status;
  body_ = std::move(body);
  // A transport error wins over the status. Without one, 404 gives "404 Not Found" and 200 leaves
  // the error empty.
  error_ = !transport_error.empty() ? std::move(transport_error)
           : status >= 400          ? http_status_error(status)
                                    : std::string();
}

bool HttpClient::internet_reachable() const { return forced_ ? *forced_ : system_reachable(); }

bool HttpClient::system_reachable() const { return system_has_network(); }

HttpClient& http(Runtime& runtime) {
  if (auto* client = runtime.service<HttpClient>()) return *client;
  return use_http_client(runtime, make_http_client(runtime));
}

HttpClient& use_http_client(Runtime& runtime, std::unique_ptr<HttpClient> client) {
  // `client` is empty after the move, so the reference comes from what add_service returns.
  auto& added = static_cast<HttpClient&>(runtime.add_service(std::move(client)));
  const std::string forced = runtime.setting("internet");
  if (forced == "on" || forced == "off") added.force_reachability(forced == "on");
  return added;
}

std::string http_status_error(int status) {
  static const std::pair<int, const char*> kNames[] = {
      {400, "Bad Request"},          {401, "Unauthorized"},
      {402, "Payment Required"},     {403, "Forbidden"},
      {404, "Not Found"},            {405, "Method Not Allowed"},
      {406, "Not Acceptable"},       {407, "Proxy Authentication Required"},
      {408, "Request Timeout"},      {409, "Conflict"},
      {410, "Gone"},                 {411, "Length Required"},
      {412, "Precondition Failed"},  {413, "Payload Too Large"},
      {414, "URI Too Long"},         {415, "Unsupported Media Type"},
      {416, "Range Not Satisfiable"}, {417, "Expectation Failed"},
      {421, "Misdirected Request"},  {422, "Unprocessable Entity"},
      {425, "Too Early"},            {426, "Upgrade Required"},
      {428, "Precondition Required"}, {429, "Too Many Requests"},
      {431, "Request Header Fields Too Large"}, {451, "Unavailable For Legal Reasons"},
      {500, "Internal Server Error"}, {501, "Not Implemented"},
      {502, "Bad Gateway"},          {503, "Service Unavailable"},
      {504, "Gateway Timeout"},      {505, "HTTP Version Not Supported"},
      {507, "Insufficient Storage"}, {511, "Network Authentication Required"},
  };
  for (auto& [code, name] : kNames)
    if (code == status) return std::to_string(status) + " " + name;
  // Codes missing from the table still get their class: 418 gives "418 Client Error" and 599 gives
  // "599 Server Error".
  return std::to_string(status) + (status >= 500 ? " Server Error" : " Client Error");
}

namespace {
// True when a routing table lists a default route through an interface other than loopback;
// nullopt when the table can't be read. Fields by index: the destination (`zero` is its all-zero
// form), the interface, and for IPv6 the prefix length (0: the table has none).
std::optional<bool> has_default_route(const char* table, std::size_t dest_field, const std::string& zero,
                                      std::size_t iface_field, std::size_t prefix_field = 0) {
  std::ifstream in(table);
  if (!in) return std::nullopt;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::vector<std::string> f;
    for (std::string w; words >> w;) f.push_back(w);
    // Lines too short to hold the highest field used are skipped, so the lookups below stay in
    // range.
    if (f.size() <= std::max({dest_field, iface_field, prefix_field})) continue;
    if (f[dest_field] != zero || f[iface_field] == "lo") continue;
    // An all-zero destination is the default route only with prefix length 0, which this table
    // writes as two hex digits.
    if (prefix_field && f[prefix_field] != "00") continue;
    return true;
  }
  return false;
}
}  // namespace

bool system_has_network() {
  const auto v4 = has_default_route("/proc/net/route", 1, "00000000", 0);
  const auto v6 = has_default_route("/proc/net/ipv6_route", 0, std::string(32, '0'), 9, 1);
  // With neither table readable there is nothing to judge by, so a network is assumed. When just
  // one can be read, it decides alone.
  if (!v4 && !v6) return true;
  return v4.value_or(false) || v6.value_or(false);
}

namespace {
// A timeout setting in seconds (up to a day); a bad value is logged and the default kept.
void read_timeout(Runtime& runtime, const char* key, std::chrono::milliseconds& timeout) {
  const std::string text = runtime.setting(key);
  if (text.empty()) return;
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // The whole text has to be a number, so "5s" is refused. The negated range test also turns away
  // NaN, for which both comparisons are false.
  if (error != std::errc() || end != text.data() + text.size() || !(seconds > 0 && seconds <= 86'400)) {
    runtime.log(std::string("network: ignoring the ") + key + " setting " + text + "; using " +
                std::to_string(timeout.count() / 1000) + " s");
    return;
  }
  // Fractions of a second are kept: 2.5 becomes 2500 ms.
  timeout = std::chrono::milliseconds(static_cast<long>(seconds * 1000));
}
}  // namespace

// Each setting stands alone: one that is unset or refused leaves its default in `limits`, as
// read_timeout writes only on success.
HttpLimits http_limits(Runtime& runtime) {
  HttpLimits limits;
  read_timeout(runtime, "net_connect_timeout_s", limits.connect_timeout);
  read_timeout(runtime, "net_stall_timeout_s", limits.stall_timeout);
  read_timeout(runtime, "net_deadline_s", limits.deadline);
  return limits;
}

}  // namespace iron
