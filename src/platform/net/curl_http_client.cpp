/*
 * Runs HTTP GET requests side by side on one curl multi handle. get() queues a Transfer and
 * returns the request it will fill; pump() moves the data along, and write_body collects it under
 * the size limit. A finished transfer goes through complete(), which hands the result to the
 * request, and then remove(), which destroys it. Results reach a request only inside pump(), so
 * the owner has to keep calling it.
 */
#include "platform/net/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/device.h"

namespace iron {

namespace {

void init_curl_once() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  std::string body;
  std::size_t max_body = 0;
  bool too_large = false;
  // curl writes here through a raw pointer, and holds one to the Transfer as well, so a Transfer
  // has to stay at one heap address for its whole life.
  char error[CURL_ERROR_SIZE] = {};
  std::string early_error;  // refused before curl saw it; reported at the next pump

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

std::size_t write_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Compares with the room left, so no sum can overflow: with a limit of 100 and 80 bytes held, 20
  // more fit and 21 are refused. The inner min keeps the subtraction from going below zero.
  if (n > t.max_body - std::min(t.max_body, t.body.size())) {
    t.too_large = true;
    return 0;  // curl ends the transfer with a write error
  }
  t.body.append(data, n);
  return n;
}

}  // namespace

struct CurlHttpClient::Impl {
  CurlClientOptions options;
  CURLM* multi = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers;

  void configure(Transfer& t, const std::string& url) {
    CURL* e = t.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &write_body);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.error);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // Addresses come from downloaded documents: never let one reach a local file or another protocol.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Turns away a response that announces too great a length; write_body still counts the bytes
    // that arrive, for those that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.limits.max_body_bytes));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.limits.connect_timeout.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(options.limits.deadline.count()));
    // Less than a byte a second over the stall time counts as no byte at all.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // curl takes whole seconds and reads 0 as no limit, so 2500 ms becomes 2 and 400 ms is raised
    // to 1.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(options.limits.stall_timeout.count() / 1000)));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "ironpolis");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.extra_ca_file.empty()) {
      // The file replaces curl's bundle; the system's certificates stay trusted through its folder.
      char* system_dir = nullptr;
      curl_easy_getinfo(e, CURLINFO_CAPATH, &system_dir);
      curl_easy_setopt(e, CURLOPT_CAINFO, options.extra_ca_file.c_str());
      if (system_dir) curl_easy_setopt(e, CURLOPT_CAPATH, system_dir);
      else if (std::filesystem::is_directory("/etc/ssl/certs")) curl_easy_setopt(e, CURLOPT_CAPATH, "/etc/ssl/certs");
    }
  }

  void complete(Transfer& t, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    std::string error;
    // Checked first because a body cut off by write_body comes back as a plain write error, which
    // wouldn't tell the reader why.
    if (t.too_large || result == CURLE_FILESIZE_EXCEEDED)
      error = "response larger than " + std::to_string(options.limits.max_body_bytes) + " bytes";
    else if (result != CURLE_OK)
      error = t.error[0] ? t.error : curl_easy_strerror(result);
    // A 404 is a success to curl, so its error is empty here and finish() words it from the
    // status.
    t.request->finish(static_cast<int>(status), std::move(t.body), std::move(error));
  }

  // The handle leaves the multi before the Transfer's destructor frees it. `t` is gone after this
  // call.
  void remove(Transfer& t) {
    if (t.easy) curl_multi_remove_handle(multi, t.easy);
    std::erase_if(transfers, [&](const std::unique_ptr<Transfer>& p) { return p.get() == &t; });
  }
};

CurlHttpClient::CurlHttpClient(CurlClientOptions options) : impl_(std::make_unique<Impl>()) {
  init_curl_once();
  impl_->options = std::move(options);
  impl_->multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& t : impl_->transfers)
    if (t->easy) curl_multi_remove_handle(impl_->multi, t->easy);
  impl_->transfers.clear();
  curl_multi_cleanup(impl_->multi);
}

// A refused address still gives an unfinished request, which the next pump() ends with the error,
// so callers handle both kinds of failure alike.
std::shared_ptr<const HttpRequest> CurlHttpClient::get(const std::string& url) {
  auto t = std::make_unique<Transfer>();
  t->request = std::make_shared<HttpRequest>();
  t->max_body = impl_->options.limits.max_body_bytes;
  if (!is_web_url(url)) {
    t->early_error = "not an http or https address: " + url;
  } else if (!impl_->multi || !(t->easy = curl_easy_init())) {
    t->early_error = "the network library could not start a transfer";
  } else {
    impl_->configure(*t, url);
    if (curl_multi_add_handle(impl_->multi, t->easy) != CURLM_OK) t->early_error = "the transfer could not be queued";
  }
  auto request = t->request;
  impl_->transfers.push_back(std::move(t));
  return request;
}

void CurlHttpClient::pump() {
  Impl& m = *impl_;
  // Transfers nobody waits for any more are dropped, and those refused at the start reported.
  for (std::size_t i = m.transfers.size(); i-- > 0;) {
    Transfer& t = *m.transfers[i];
    // A count of 1 means only the transfer still holds the request. Walking from the back keeps
    // the lower indices right when remove() erases an entry.
    if (t.request.use_count() == 1) {
      m.remove(t);
    } else if (!t.early_error.empty()) {
      t.request->finish(0, {}, t.early_error);
      m.remove(t);
    }
  }
  if (!m.multi || m.transfers.empty()) return;
  int running = 0;
  curl_multi_perform(m.multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    // Copied now, since `msg` belongs to curl and is no longer valid once remove() has taken the
    // handle out.
    const CURLcode result = msg->data.result;
    if (!t) continue;
    m.complete(*t, result);
    m.remove(*t);
  }
}

// Includes refused transfers until a pump() has reported them.
std::size_t CurlHttpClient::in_flight() const { return impl_->transfers.size(); }

const char* service_scheme() { return "http"; }

std::unique_ptr<HttpClient> make_http_client(Runtime& runtime) {
  return std::make_unique<CurlHttpClient>(CurlClientOptions{runtime.setting("ca_file"), http_limits(runtime)});
}

}  // namespace iron
