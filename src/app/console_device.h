// The console's device: prints what the game asks of the device as console lines; in the window it
// also hands store pages to the desktop.
#pragma once

#include <ostream>

#include "platform/device.h"
#include "platform/log_text.h"
#include "platform/system_opener.h"

namespace app {

class ConsoleDevice final : public iron::RecordingDevice {
 public:
  /// `open_urls`: also open each URL with the system opener (the window build; headless only prints).
  explicit ConsoleDevice(std::ostream& out, bool open_urls = false) : out_(out), open_urls_(open_urls) {}

 protected:
  void record(Entry::Kind kind, std::string text) override {
    switch (kind) {
      case Entry::Kind::kLog: out_ << "log: " << iron::escape_line(text) << '\n'; break;
      case Entry::Kind::kUrl:
        out_ << "url: " << iron::escape_line(text) << '\n';
        if (open_urls_) iron::open_with_system(text);
        break;
      case Entry::Kind::kQuit: out_ << "quit\n"; break;
      case Entry::Kind::kAd: out_ << "ad: " << iron::escape_line(text) << '\n'; break;
      case Entry::Kind::kSleepTimeout: break;
    }
    RecordingDevice::record(kind, std::move(text));
  }

 private:
  std::ostream& out_;
  bool open_urls_;
};

}  // namespace app
