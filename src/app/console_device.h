// The headless device: prints what the game asks of the device as console lines.
#pragma once

#include <ostream>

#include "platform/device.h"

namespace app {

class ConsoleDevice final : public iron::RecordingDevice {
 public:
  explicit ConsoleDevice(std::ostream& out) : out_(out) {}

 protected:
  void record(Entry::Kind kind, std::string text) override {
    switch (kind) {
      case Entry::Kind::kLog: out_ << "log: " << text << '\n'; break;
      case Entry::Kind::kUrl: out_ << "url: " << text << '\n'; break;
      case Entry::Kind::kQuit: out_ << "quit\n"; break;
      case Entry::Kind::kAd: out_ << "ad: " << text << '\n'; break;
      case Entry::Kind::kSleepTimeout: break;
    }
    RecordingDevice::record(kind, std::move(text));
  }

 private:
  std::ostream& out_;
};

}  // namespace app
