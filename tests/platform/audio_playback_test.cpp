// What a listener hears from the scene's sound sources, mixed on a loopback device frame by frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <sstream>

#include "platform/audio/audio_service.h"
#include "platform/audio/clip_synth.h"
#include "support/test_game.h"

using iron::AudioDevice;
using iron::AudioService;
using iron::SoundSource;
using testing_support::TestGame;

namespace {

constexpr int kRate = 44100;
constexpr int kFrameSamples = kRate / 60;
constexpr int kSilent = 4;      // a stopped mix may leave rounding dust
constexpr int kAudible = 500;   // of 32767; every clip peaks far above this

std::string one_source(const std::string& clip, bool loop, bool play_on_start, double length = 1.0) {
  return R"({"objects": [{"name": "speaker", "components": [{"type": "SoundSource", "clip": ")" + clip +
         R"(", "loop": )" + (loop ? "true" : "false") + R"(, "playOnStart": )" + (play_on_start ? "true" : "false") +
         R"(, "length": )" + std::to_string(length) + "}]}]}";
}

/// A game over one sound source (and a quiet scene to go to), playing on a loopback device.
struct Listening {
  explicit Listening(const std::string& scene) : game({{"Sound", scene}, {"Quiet", R"({"objects": []})"}}) {
    std::ostringstream err;
    iron::start_audio(game.runtime(), [](std::string& why) { return AudioDevice::open_loopback(kRate, why); }, err);
    audio = game.runtime().service<AudioService>();
    if (!audio) ADD_FAILURE() << "no loopback device: " << err.str();
  }
  SoundSource& speaker() { return game.get<SoundSource>("speaker"); }
  /// Runs `n` game frames and returns the loudest sample heard during the last one.
  int loudest_in_frame(int n = 1) {
    std::vector<std::int16_t> heard;
    for (int i = 0; i < n; ++i) {
      game.frames(1);
      heard = audio->device().render(kFrameSamples);
    }
    int peak = 0;
    for (auto s : heard) peak = std::max(peak, std::abs(int(s)));
    return peak;
  }
  /// The loudest sample over the next `n` frames.
  int loudest_over(int n) {
    int peak = 0;
    for (int i = 0; i < n; ++i) peak = std::max(peak, loudest_in_frame());
    return peak;
  }

  TestGame game;
  AudioService* audio = nullptr;
};

TEST(AudioPlayback, APlayingSourceIsHeardUntilSomethingSilencesIt) {
  struct Case {
    const char* what;
    std::function<void(Listening&)> silence;
    std::size_t voices_after;
  } cases[] = {
      {"stop", [](Listening& l) { l.speaker().stop(); }, 1},
      {"volume 0", [](Listening& l) { l.speaker().set_volume(0); }, 1},
      {"listener volume 0", [](Listening& l) { l.game.runtime().set_listener_volume(0); }, 1},
      {"object deactivated", [](Listening& l) { l.game.object("speaker").set_active(false); }, 1},
      {"object destroyed", [](Listening& l) { l.game.scene().destroy(l.game.object("speaker")); }, 0},
      {"another scene loaded", [](Listening& l) { l.game.runtime().load_scene("Quiet"); }, 0},
  };
  for (const auto& c : cases) {
    Listening l(one_source("music_menu", true, true));
    if (!l.audio) return;
    EXPECT_GT(l.loudest_in_frame(3), kAudible) << c.what;
    c.silence(l);
    EXPECT_LE(l.loudest_in_frame(3), kSilent) << c.what;
    EXPECT_EQ(l.audio->voices(), c.voices_after) << c.what << ": a destroyed object's voice is freed";
  }
}

TEST(AudioPlayback, ALoopCutOffWhilePlayingComesBackAndAOneShotDoesNot) {
  // A car's engine put away with the car and brought out again; the kept music switched to
  // another scene's loop. Neither is played again by anyone.
  struct Case {
    const char* what;
    std::function<void(Listening&)> cut, restore;
  } cases[] = {
      {"object deactivated and activated again", [](Listening& l) { l.game.object("speaker").set_active(false); },
       [](Listening& l) { l.game.object("speaker").set_active(true); }},
      {"clip changed", [](Listening& l) { l.speaker().clip = "music_city"; }, [](Listening&) {}},
  };
  for (const auto& c : cases)
    for (const bool loop : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (loop ? ", loop" : ", one-shot"));
      Listening l(one_source(loop ? "music_menu" : "win", loop, true, 5.0));
      if (!l.audio) return;
      EXPECT_GT(l.loudest_over(3), kAudible);
      c.cut(l);
      l.loudest_in_frame(3);
      c.restore(l);
      EXPECT_EQ(l.loudest_over(6) > kAudible, loop);
    }
}

TEST(AudioPlayback, VolumeAndListenerVolumeScaleWhatIsHeard) {
  struct Case {
    float volume, listener, heard;  // heard: fraction of the full-volume peak
  } cases[] = {{1, 1, 1}, {0.5f, 1, 0.5f}, {1, 0.5f, 0.5f}, {0.5f, 0.5f, 0.25f}, {0.2f, 0.5f, 0.1f}};
  int full = 0;
  for (const auto& c : cases) {
    Listening l(one_source("music_menu", true, true));
    if (!l.audio) return;
    l.speaker().set_volume(c.volume);
    l.game.runtime().set_listener_volume(c.listener);
    // Gains glide to a new value over a mix, so the frame after they settle is compared.
    const int peak = l.loudest_in_frame(4);
    if (full == 0) full = peak;
    EXPECT_NEAR(double(peak) / full, c.heard, 0.05) << c.volume << " × " << c.listener;
  }
}

TEST(AudioPlayback, ALoopingSourceKeepsSoundingAndAOneShotEndsWithItsClip) {
  // The click is 0.05 s long; the source says it plays for 2 s either way.
  struct Case {
    bool loop;
    bool heard_later;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    Listening l(one_source("typewriter_click", c.loop, true, 2.0));
    if (!l.audio) return;
    EXPECT_GT(l.loudest_over(3), kAudible) << "loop " << c.loop;
    l.game.seconds(0.5);
    EXPECT_TRUE(l.speaker().playing());
    EXPECT_EQ(l.loudest_over(6) > kAudible, c.heard_later) << "loop " << c.loop;
  }
}

TEST(AudioPlayback, PlayingAgainStartsTheClipOver) {
  Listening l(one_source("typewriter_click", false, false, 2.0));
  if (!l.audio) return;
  EXPECT_LE(l.loudest_over(3), kSilent) << "nothing plays before play()";
  l.speaker().play();
  EXPECT_GT(l.loudest_over(3), kAudible);
  l.game.seconds(0.5);
  EXPECT_LE(l.loudest_in_frame(), kSilent) << "the click is over";
  l.speaker().play();  // still playing() by its length: only the new play says to start again
  EXPECT_GT(l.loudest_over(3), kAudible);
}

TEST(AudioPlayback, EveryClipAndAnUnknownNameIsHeard) {
  auto names = iron::clip_names();
  names.push_back("no_such_clip");
  for (const auto& name : names) {
    Listening l(one_source(name, false, true));
    if (!l.audio) return;
    EXPECT_GT(l.loudest_over(10), kAudible) << name;
  }
}

TEST(AudioPlayback, WithoutADeviceTheGameSaysSoOnceAndRunsSilent) {
  TestGame game({{"Sound", one_source("music_menu", true, true)}});
  std::ostringstream err;
  int opened = 0;
  iron::start_audio(
      game.runtime(),
      [&](std::string& why) {
        ++opened;
        why = "no sound device";
        return std::unique_ptr<AudioDevice>();
      },
      err);
  game.seconds(1.0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(err.str(), "ironpolis: no sound device; playing without sound\n");
  EXPECT_EQ(game.runtime().service<AudioService>(), nullptr);
  EXPECT_TRUE(game.get<SoundSource>("speaker").playing()) << "the sources keep their state as in a headless run";
}

}  // namespace

// The listener faces +z from the origin; the horn sounds 5 m to its right or left, or 60 m ahead.
std::string placed(float x, float z, bool spatial) {
  return R"({"objects": [{"name": "ears", "components": [{"type": "AudioListener"}]},
    {"name": "speaker", "position": [)" + std::to_string(x) + ", 0, " + std::to_string(z) +
         R"(], "components": [{"type": "SoundSource", "clip": "horn", "loop": true, "playOnStart": true,
       "spatial": )" + (spatial ? "true" : "false") + "}]}]}";
}

/// Loudest left and right samples over a few frames.
std::pair<int, int> sides(Listening& l) {
  int left = 0, right = 0;
  for (int i = 0; i < 6; ++i) {
    l.game.frames(1);
    const auto heard = l.audio->device().render(kFrameSamples);
    for (std::size_t k = 0; k + 1 < heard.size(); k += 2) {
      left = std::max(left, std::abs(int(heard[k])));
      right = std::max(right, std::abs(int(heard[k + 1])));
    }
  }
  return {left, right};
}

TEST(AudioPlayback, WorldSoundsComeFromTheirPlaceAndInterfaceSoundsFromNowhere) {
  struct Case {
    const char* where;
    float x, z;
    bool spatial;
  };
  std::map<std::string, std::pair<int, int>> heard;
  for (const Case& c : {Case{"right", 5, 0, true}, Case{"left", -5, 0, true}, Case{"far", 0, 60, true},
                        Case{"interface", 5, 0, false}}) {
    Listening l(placed(c.x, c.z, c.spatial));
    if (!l.audio) return;
    heard[c.where] = sides(l);
  }
  EXPECT_GT(heard["right"].second, heard["right"].first * 2) << "mostly in the right ear";
  EXPECT_GT(heard["left"].first, heard["left"].second * 2) << "mostly in the left ear";
  EXPECT_LT(std::max(heard["far"].first, heard["far"].second) * 3, heard["right"].second) << "fainter far off";
  EXPECT_NEAR(heard["interface"].first, heard["interface"].second, heard["interface"].first / 10 + kSilent)
      << "the interface sounds the same in both ears";
}

TEST(AudioPlayback, ASoundOfATaggedObjectIsHeardFromItWhereverItWas) {
  // The hero stands on the listener's left, the sound's own object far off on its right.
  const std::string scene = R"({"objects": [{"name": "ears", "components": [{"type": "AudioListener"}]},
      {"name": "hero", "tag": "Player", "position": [-5, 0, 0]},
      {"name": "speaker", "position": [40, 0, 0], "components": [{"type": "SoundSource", "clip": "horn",
       "loop": true, "spatial": true, "fromTag": "Player"}]}]})";
  Listening l(scene);
  if (!l.audio) return;
  l.speaker().play();
  const auto [left, right] = sides(l);
  EXPECT_GT(left, right * 2) << "from the hero, on the left";
  // Played again once the hero has gone, it sounds from its own object.
  l.game.object("hero").set_active(false);
  l.speaker().play();
  sides(l);
  const auto [left_after, right_after] = sides(l);
  EXPECT_GT(right_after, left_after * 2) << "from its own place, on the right";
  EXPECT_LT(right_after * 2, left) << "and fainter, being far";
}
