// The sound output: an OpenAL device and its context, which is current while the device lives.
// Only one device is open at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace iron {

struct AudioHandles;  // the library's device and context

class AudioDevice {
 public:
  /// The system's default output; nullptr, with `why` set, when there is none (no sound card).
  static std::unique_ptr<AudioDevice> open_default(std::string& why);
  /// An output that plays nothing by itself and mixes only when render() asks: stereo at `rate` Hz.
  static std::unique_ptr<AudioDevice> open_loopback(int rate, std::string& why);

  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;
  ~AudioDevice();

  /// Mixes the next `frames` sample frames of a loopback device: left and right interleaved,
  /// −32768 … 32767. Empty for a device that plays by itself.
  std::vector<std::int16_t> render(int frames);

 private:
  explicit AudioDevice(std::unique_ptr<AudioHandles> handles);
  std::unique_ptr<AudioHandles> handles_;
};

/// Opens the output the game plays on; tests hand in their own.
using AudioOpener = std::function<std::unique_ptr<AudioDevice>(std::string& why)>;

}  // namespace iron
