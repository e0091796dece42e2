// The device and application services: debug log, opening store pages, quitting, screen sleep,
// and what the ad networks put on the screen.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

class Device {
 public:
  virtual ~Device() = default;
  virtual void log_line(std::string_view text) = 0;
  /// Hands an http or https URL to the system's opener (the runtime filters other schemes).
  virtual void open_url(const std::string& url) = 0;
  virtual void quit() = 0;
  /// Seconds of inactivity before the screen may sleep; < 0 keeps it awake.
  virtual void set_screen_sleep_timeout(int seconds) = 0;
  /// An advertisement came up or ended: "<network>.<placement> shown" or "<network>.<placement>
  /// <result>". A device that draws the scene already shows the ad's panel and may ignore this.
  virtual void ad_event(std::string_view /*text*/) {}
};

/// Records what the game asked of the device; the headless runner prints it as it happens.
class RecordingDevice : public Device {
 public:
  struct Entry {
    enum class Kind { kLog, kUrl, kQuit, kSleepTimeout, kAd } kind;
    std::string text;
  };
  void log_line(std::string_view text) override { record(Entry::Kind::kLog, std::string(text)); }
  void open_url(const std::string& url) override { record(Entry::Kind::kUrl, url); }
  void quit() override { record(Entry::Kind::kQuit, {}); }
  void set_screen_sleep_timeout(int seconds) override {
    record(Entry::Kind::kSleepTimeout, std::to_string(seconds));
  }
  void ad_event(std::string_view text) override { record(Entry::Kind::kAd, std::string(text)); }
  const std::vector<Entry>& entries() const { return entries_; }

 protected:
  virtual void record(Entry::Kind kind, std::string text) { entries_.push_back({kind, std::move(text)}); }

 private:
  std::vector<Entry> entries_;
};

/// Debug-log lines written on a thread other than the game's (an SDK's callbacks), kept in order
/// until the game thread hands them to the device, which is not thread-safe itself.
class LogQueue {
 public:
  /// Any thread.
  void push(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  /// Game thread: logs the queued lines in the order they were pushed.
  void drain_to(Device& device) {
    std::vector<std::string> lines;
    {
      std::lock_guard lock(mutex_);
      lines.swap(lines_);
    }
    for (auto& line : lines) device.log_line(line);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

/// True for absolute http:// and https:// URLs without spaces or control characters: the only
/// addresses the game hands to the system.
bool is_web_url(std::string_view url);

}  // namespace iron
