#include "platform/audio/audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>
// The loopback device is an extension of the desktop's OpenAL; the browser's OpenAL has none.
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define IRON_AUDIO_LOOPBACK 1
#endif
#include <fcntl.h>
#include <unistd.h>

namespace iron {

struct AudioHandles {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  void (*render)(ALCdevice*, ALCvoid*, ALCsizei) = nullptr;  // loopback devices only
};

namespace {

/// Runs `f` with stderr sent nowhere: without a sound card the sound libraries print a page of
/// complaints while probing, and the game's one line says all that matters.
template <class F>
auto quietly(F f) {
  // Descriptor 2 is shared by the whole process, so other threads' stderr output is dropped too
  // while `f` runs.
  const int saved = ::dup(2);
  const int null = ::open("/dev/null", O_WRONLY);
  if (saved >= 0 && null >= 0) ::dup2(null, 2);
  auto result = f();
  if (saved >= 0) ::dup2(saved, 2), ::close(saved);
  if (null >= 0) ::close(null);
  return result;
}

/// Makes a context on an opened `device` current; closes the device when that fails.
std::unique_ptr<AudioHandles> with_context(ALCdevice* device, const ALCint* attributes, std::string& why) {
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context || !alcMakeContextCurrent(context)) {
    why = "cannot start sound on the device";
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    return nullptr;
  }
  auto h = std::make_unique<AudioHandles>();
  h->device = device;
  h->context = context;
  return h;
}

}  // namespace

AudioDevice::AudioDevice(std::unique_ptr<AudioHandles> handles) : handles_(std::move(handles)) {}

AudioDevice::~AudioDevice() {
  // The order matters: a context must not be current when destroyed, and alcCloseDevice fails
  // while the device still has one.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(handles_->context);
  alcCloseDevice(handles_->device);
}

std::unique_ptr<AudioDevice> AudioDevice::open_default(std::string& why) {
  ALCdevice* device = quietly([] { return alcOpenDevice(nullptr); });
  if (!device) {
    why = "no sound device";
    return nullptr;
  }
  auto h = with_context(device, nullptr, why);
  return h ? std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h))) : nullptr;
}

std::unique_ptr<AudioDevice> AudioDevice::open_loopback(int rate, std::string& why) {
#ifndef IRON_AUDIO_LOOPBACK
  (void)rate;
  why = "no loopback sound device";
  return nullptr;
#else
  auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  ALCdevice* device = open && render ? open(nullptr) : nullptr;
  if (!device) {
    why = "no loopback sound device";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, rate, 0};
  auto h = with_context(device, attributes, why);
  if (!h) return nullptr;
  h->render = render;
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::move(h)));
#endif
}

std::vector<std::int16_t> AudioDevice::render(int frames) {
  if (!handles_->render) return {};
  // Two values per frame: 441 frames give 882.
  std::vector<std::int16_t> samples(std::size_t(frames) * 2);
  handles_->render(handles_->device, samples.data(), frames);
  return samples;
}

}  // namespace iron
