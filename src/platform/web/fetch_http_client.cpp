// The HTTP client in the browser (make_http_client): the page's own fetching, with the same
// limits and failed-transfer path as the curl client. The browser reports progress between frames;
// requests finish, and the limits are checked, only inside pump().
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/device.h"
#include "platform/net/http_client.h"

namespace iron {

namespace {

using Clock = std::chrono::steady_clock;

struct Transfer {
  std::shared_ptr<HttpRequest> request;
  emscripten_fetch_t* fetch = nullptr;
  Clock::time_point started = Clock::now();
  Clock::time_point last_byte = started;
  bool answered = false;  // the response's headers arrived
  bool ended = false;
  int status = 0;
  std::string body;
  std::uint64_t received = 0;
  std::string error;  // set by a callback, or refused before the browser saw it
};

Transfer* transfer_of(emscripten_fetch_t* fetch) { return static_cast<Transfer*>(fetch->userData); }

void on_state(emscripten_fetch_t* fetch) {
  if (Transfer* t = transfer_of(fetch); t && fetch->readyState >= 2) t->answered = true;
}

void on_progress(emscripten_fetch_t* fetch) {
  Transfer* t = transfer_of(fetch);
  if (!t) return;
  t->answered = true;
  const std::uint64_t seen = std::max<std::uint64_t>(fetch->dataOffset + fetch->numBytes, fetch->totalBytes);
  if (seen > t->received) t->last_byte = Clock::now();
  t->received = std::max(t->received, seen);
}

// Success, an HTTP error status, or no answer at all (the network, or a host the page may not read).
void on_end(emscripten_fetch_t* fetch) {
  Transfer* t = transfer_of(fetch);
  if (!t) return;
  t->ended = true;
  t->status = fetch->status;
  if (fetch->data) t->body.assign(fetch->data, fetch->numBytes);
  t->received = std::max<std::uint64_t>(t->received, fetch->numBytes);
  // The browser tells a page nothing of why a fetch failed (no name, refused, or no CORS answer).
  if (t->status == 0) t->error = "the browser could not fetch the address (offline, unreachable, or no CORS permission)";
}

std::string milliseconds(std::chrono::milliseconds ms) { return std::to_string(ms.count()) + " ms"; }

class FetchHttpClient final : public HttpClient {
 public:
  explicit FetchHttpClient(HttpLimits limits) : limits_(limits) {}
  ~FetchHttpClient() override {
    for (auto& t : transfers_) close(*t);
  }

  std::shared_ptr<const HttpRequest> get(const std::string& url) override {
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<HttpRequest>();
    if (!is_web_url(url)) {
      t->error = "not an http or https address: " + url;
      t->ended = true;
    } else {
      emscripten_fetch_attr_t attr;
      emscripten_fetch_attr_init(&attr);
      std::strcpy(attr.requestMethod, "GET");
      attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
      attr.userData = t.get();
      attr.onsuccess = on_end;
      attr.onerror = on_end;
      attr.onprogress = on_progress;
      attr.onreadystatechange = on_state;
      t->fetch = emscripten_fetch(&attr, url.c_str());
      if (!t->fetch) {
        t->error = "the browser could not start a transfer";
        t->ended = true;
      }
    }
    auto request = t->request;
    transfers_.push_back(std::move(t));
    return request;
  }

  void pump() override {
    const auto now = Clock::now();
    for (std::size_t i = transfers_.size(); i-- > 0;) {
      Transfer& t = *transfers_[i];
      if (t.request.use_count() == 1) {  // nobody waits for it any more
        drop(i);
        continue;
      }
      std::string over = over_limit(t, now);
      if (!t.ended && over.empty()) continue;
      if (!over.empty()) t.request->finish(0, {}, std::move(over));
      else t.request->finish(t.status, std::move(t.body), std::move(t.error));
      drop(i);
    }
  }

  std::size_t in_flight() const override { return transfers_.size(); }

 private:
  /// Why `t` must end now as a failed transfer, or nothing.
  std::string over_limit(const Transfer& t, Clock::time_point now) const {
    if (t.received > limits_.max_body_bytes)
      return "response larger than " + std::to_string(limits_.max_body_bytes) + " bytes";
    if (t.ended) return {};
    if (!t.answered && now - t.started > limits_.connect_timeout)
      return "no answer within " + milliseconds(limits_.connect_timeout);
    if (now - t.last_byte > limits_.stall_timeout) return "no data received for " + milliseconds(limits_.stall_timeout);
    if (now - t.started > limits_.deadline) return "transfer took longer than " + milliseconds(limits_.deadline);
    return {};
  }

  static void close(Transfer& t) {
    if (!t.fetch) return;
    // Closing a transfer in flight calls its error handler at once; it must find no transfer.
    t.fetch->userData = nullptr;
    emscripten_fetch_close(t.fetch);
    t.fetch = nullptr;
  }

  void drop(std::size_t i) {
    close(*transfers_[i]);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(i));
  }

  HttpLimits limits_;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

const char* service_scheme() { return "https"; }

std::unique_ptr<HttpClient> make_http_client(Runtime& runtime) {
  return std::make_unique<FetchHttpClient>(http_limits(runtime));
}

}  // namespace iron
