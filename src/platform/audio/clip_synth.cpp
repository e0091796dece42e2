#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace iron {

namespace {

enum class Wave { kSine, kTriangle, kSquare, kNoise };

/// One voice of a clip: a tone (or noise) with a pitch glide and a simple envelope.
struct Note {
  float start = 0;     ///< s into the clip
  float seconds = 0;   ///< how long it sounds
  float hz = 0;
  float hz_end = 0;    ///< pitch glides linearly to this; 0: steady
  Wave wave = Wave::kSine;
  float level = 1;     ///< 0 … 1 before the clip is normalised
  float decay = 0;     ///< s, exponential fade time constant; 0: held to the end
  float attack = 0.005f;  ///< s; never zero, so no note starts with a click
};

struct Recipe {
  std::string_view name;
  float seconds;
  float peak;  ///< loudest sample, 0 … 1: how loud the clip is next to the others
  std::vector<Note> notes;
  /// A held loop (the engine, the tyres): every note sounds the whole clip without fading in or
  /// out, its pitch rounded to whole cycles of the clip, so the wrap is as smooth as the middle.
  /// Faded, a short loop would stutter at every wrap.
  bool seamless = false;
};

float midi(int note) { return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f); }

/// A chord loop: a soft pad, an arpeggio and a bass on every chord, optionally a hi-hat on the
/// off-beats. Every note ends inside its chord, so the loop wraps without a seam.
struct Groove {
  float chord_seconds;
  int steps;  ///< arpeggio notes per chord
  Wave arp_wave;
  float hat;  ///< hi-hat level, 0: none
};

std::vector<Note> chord_loop(std::initializer_list<std::array<int, 3>> chords, Groove g) {
  std::vector<Note> notes;
  const float step = g.chord_seconds / float(g.steps);
  constexpr int kPattern[] = {0, 1, 2, 1};
  float at = 0;
  for (const auto& chord : chords) {
    for (int tone : chord)
      notes.push_back({.start = at, .seconds = g.chord_seconds, .hz = midi(tone), .level = 0.18f, .attack = 0.3f});
    notes.push_back({.start = at, .seconds = g.chord_seconds, .hz = midi(chord[0] - 12), .wave = Wave::kTriangle,
                     .level = 0.45f, .decay = g.chord_seconds / 2});
    for (int i = 0; i < g.steps; ++i) {
      const float t = at + float(i) * step;
      notes.push_back({.start = t, .seconds = step, .hz = midi(chord[kPattern[i % 4]] + 12), .wave = g.arp_wave,
                       .level = 0.3f, .decay = step / 2});
      if (g.hat > 0 && i % 2 == 1)
        notes.push_back({.start = t, .seconds = 0.05f, .wave = Wave::kNoise, .level = g.hat, .decay = 0.012f});
    }
    at += g.chord_seconds;
  }
  return notes;
}

std::vector<Note> arpeggio(std::initializer_list<int> tones, float start, float step, float seconds, float decay) {
  std::vector<Note> notes;
  for (int tone : tones) {
    notes.push_back({.start = start, .seconds = seconds, .hz = midi(tone), .wave = Wave::kTriangle, .decay = decay});
    start += step;
  }
  return notes;
}

std::vector<Note> joined(std::vector<Note> a, const std::vector<Note>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const Recipe kBlip = {"blip", 0.12f, 0.35f,
                      {{.seconds = 0.12f, .hz = 880, .decay = 0.04f},
                       {.seconds = 0.12f, .hz = 1760, .level = 0.3f, .decay = 0.03f}}};

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> table = {
      {"typewriter_click", 0.05f, 0.45f,
       {{.seconds = 0.03f, .wave = Wave::kNoise, .decay = 0.006f, .attack = 0.001f},
        {.seconds = 0.03f, .hz = 1800, .level = 0.5f, .decay = 0.01f, .attack = 0.001f}}},
      {"transform", 1.2f, 0.6f,
       {{.seconds = 1.0f, .hz = 220, .hz_end = 880, .wave = Wave::kSquare, .level = 0.3f},
        {.seconds = 1.0f, .hz = 330, .hz_end = 1320, .wave = Wave::kTriangle, .level = 0.5f},
        {.start = 0.9f, .seconds = 0.3f, .hz = 1760, .level = 0.6f, .decay = 0.1f}}},
      {"slam", 1.5f, 0.8f,
       {{.seconds = 1.3f, .hz = 110, .hz_end = 35, .decay = 0.35f},
        {.seconds = 0.6f, .wave = Wave::kNoise, .level = 0.6f, .decay = 0.12f}}},
      // A key, canister or repair taken: two bright rising notes.
      {"pickup", 0.4f, 0.5f,
       {{.seconds = 0.15f, .hz = 988, .decay = 0.08f, .attack = 0.003f},
        {.start = 0.12f, .seconds = 0.28f, .hz = 1480, .decay = 0.12f, .attack = 0.003f}}},
      {"projectile", 1.0f, 0.55f,
       {{.seconds = 0.7f, .hz = 1400, .hz_end = 250, .wave = Wave::kTriangle, .decay = 0.25f},
        {.seconds = 0.7f, .hz = 700, .hz_end = 125, .level = 0.5f, .decay = 0.25f}}},
      {"tank_fire", 0.6f, 0.8f,
       {{.seconds = 0.6f, .wave = Wave::kNoise, .decay = 0.1f, .attack = 0.002f},
        {.seconds = 0.5f, .hz = 80, .hz_end = 40, .level = 0.9f, .decay = 0.15f}}},
      // Rising major arpeggio into a held chord.
      {"win", 2.5f, 0.6f,
       joined(arpeggio({72, 76, 79}, 0, 0.15f, 0.4f, 0.25f), arpeggio({72, 76, 79, 84}, 0.5f, 0, 2.0f, 0.8f))},
      // Falling steps, the last one long.
      {"fail", 2.0f, 0.5f, joined(arpeggio({67, 66}, 0, 0.45f, 0.45f, 0.3f), arpeggio({65}, 0.9f, 0, 1.1f, 0.6f))},
      // The player's own body: steps, jumps, landings, swings and blows.
      {"footstep", 0.16f, 0.35f,
       {{.seconds = 0.14f, .hz = 95, .hz_end = 55, .level = 0.8f, .decay = 0.04f, .attack = 0.002f},
        {.seconds = 0.08f, .wave = Wave::kNoise, .level = 0.4f, .decay = 0.015f, .attack = 0.001f}}},
      {"jump", 0.35f, 0.45f,
       {{.seconds = 0.3f, .hz = 180, .hz_end = 420, .wave = Wave::kTriangle, .decay = 0.12f},
        {.seconds = 0.2f, .wave = Wave::kNoise, .level = 0.3f, .decay = 0.05f}}},
      {"land", 0.5f, 0.7f,
       {{.seconds = 0.45f, .hz = 75, .hz_end = 35, .decay = 0.12f, .attack = 0.002f},
        {.seconds = 0.25f, .wave = Wave::kNoise, .level = 0.6f, .decay = 0.05f, .attack = 0.001f}}},
      {"swing", 0.3f, 0.35f,
       {{.seconds = 0.28f, .wave = Wave::kNoise, .level = 0.7f, .decay = 0.08f, .attack = 0.06f},
        {.seconds = 0.25f, .hz = 300, .hz_end = 140, .wave = Wave::kTriangle, .level = 0.3f, .decay = 0.08f}}},
      {"punch", 0.35f, 0.8f,
       {{.seconds = 0.3f, .hz = 140, .hz_end = 60, .wave = Wave::kSquare, .level = 0.5f, .decay = 0.06f,
         .attack = 0.001f},
        {.seconds = 0.15f, .wave = Wave::kNoise, .level = 0.8f, .decay = 0.03f, .attack = 0.001f}}},
      {"hurt", 0.4f, 0.55f,
       {{.seconds = 0.35f, .hz = 260, .hz_end = 120, .wave = Wave::kSquare, .level = 0.5f, .decay = 0.12f},
        {.seconds = 0.2f, .wave = Wave::kNoise, .level = 0.4f, .decay = 0.04f}}},
      // Enemies: a metallic clank when struck, a blast when they go.
      {"enemy_hit", 0.4f, 0.7f,
       {{.seconds = 0.35f, .hz = 620, .hz_end = 540, .wave = Wave::kSquare, .level = 0.35f, .decay = 0.07f,
         .attack = 0.001f},
        {.seconds = 0.35f, .hz = 1310, .level = 0.4f, .decay = 0.09f, .attack = 0.001f},
        {.seconds = 0.12f, .wave = Wave::kNoise, .level = 0.7f, .decay = 0.025f, .attack = 0.001f}}},
      {"enemy_death", 1.2f, 0.85f,
       {{.seconds = 1.1f, .wave = Wave::kNoise, .decay = 0.3f, .attack = 0.002f},
        {.seconds = 0.9f, .hz = 90, .hz_end = 30, .level = 0.9f, .decay = 0.3f},
        {.start = 0.05f, .seconds = 0.5f, .hz = 900, .hz_end = 200, .wave = Wave::kSquare, .level = 0.2f,
         .decay = 0.15f}}},
      // The car: an engine hum that loops (its pitch follows the speed), tyres scrubbing, a horn.
      {"engine", 0.5f, 0.35f,
       {{.seconds = 0.5f, .hz = 60, .wave = Wave::kSquare, .level = 0.5f},
        {.seconds = 0.5f, .hz = 120, .wave = Wave::kTriangle, .level = 0.6f},
        {.seconds = 0.5f, .hz = 30, .level = 0.6f}},
       true},
      {"tyres", 0.5f, 0.3f, {{.seconds = 0.5f, .wave = Wave::kNoise}}, true},
      {"horn", 0.6f, 0.5f,
       {{.seconds = 0.55f, .hz = 415, .wave = Wave::kSquare, .level = 0.5f},
        {.seconds = 0.55f, .hz = 523, .wave = Wave::kSquare, .level = 0.4f}}},
      // The interface and the things picked up.
      {"click", 0.06f, 0.4f,
       {{.seconds = 0.05f, .hz = 1500, .hz_end = 900, .decay = 0.012f, .attack = 0.001f},
        {.seconds = 0.02f, .wave = Wave::kNoise, .level = 0.3f, .decay = 0.004f, .attack = 0.001f}}},
      {"pickup", 0.5f, 0.5f, arpeggio({72, 79, 84}, 0, 0.08f, 0.25f, 0.1f)},
      {"coin", 0.4f, 0.5f, joined(arpeggio({88}, 0, 0, 0.08f, 0.05f), arpeggio({93}, 0.07f, 0, 0.3f, 0.12f))},
      {"key", 0.8f, 0.55f, arpeggio({76, 80, 83, 88}, 0, 0.1f, 0.4f, 0.2f)},
      // Calm: C, A minor, F, G.
      {"music_menu", 9.6f, 0.3f,
       chord_loop({{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}, {2.4f, 8, Wave::kSine, 0})},
      // Livelier: A minor, F, C, G, with a hi-hat.
      {"music_city", 8.0f, 0.3f,
       chord_loop({{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}, {2.0f, 16, Wave::kTriangle, 0.12f})},
      // Play: driving, E minor, C, D, B minor, square arpeggio over a busier hi-hat.
      {"music_play", 6.4f, 0.3f,
       chord_loop({{52, 55, 59}, {48, 52, 55}, {50, 54, 57}, {47, 50, 54}}, {1.6f, 16, Wave::kSquare, 0.18f})},
  };
  return table;
}

float wave_at(Wave wave, double phase, std::uint32_t& noise) {
  const double p = phase - std::floor(phase);
  switch (wave) {
    case Wave::kSine: return float(std::sin(2 * std::numbers::pi * p));
    case Wave::kTriangle: return float(4 * std::abs(p - 0.5) - 1);
    case Wave::kSquare: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::kNoise:
      noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;  // xorshift: same noise every run
      return float(noise) / 2147483648.0f - 1.0f;
  }
  return 0;
}

void add_note(std::vector<float>& mix, Note n, int rate, bool seamless) {
  const int first = int(n.start * float(rate));
  const int count = std::min(int(n.seconds * float(rate)), int(mix.size()) - first);
  if (seamless) n.hz = std::round(n.hz * float(mix.size()) / float(rate)) * float(rate) / float(mix.size());
  constexpr float kRelease = 0.01f;  // s of fade at the end, so a cut note doesn't click
  std::uint32_t noise = 0x9e3779b9u;
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const float t = float(i) / float(rate);
    const float hz = n.hz_end > 0 ? n.hz + (n.hz_end - n.hz) * t / n.seconds : n.hz;
    float envelope = seamless ? 1.0f : std::min({1.0f, t / n.attack, (n.seconds - t) / kRelease});
    if (n.decay > 0) envelope *= std::exp(-t / n.decay);
    mix[std::size_t(first + i)] += n.level * envelope * wave_at(n.wave, phase, noise);
    phase += hz / float(rate);
  }
}

std::vector<std::int16_t> render(const Recipe& r, int rate) {
  std::vector<float> mix(std::size_t(r.seconds * float(rate)), 0.0f);
  for (const auto& n : r.notes) add_note(mix, n, rate, r.seamless);
  float loudest = 0;
  for (float s : mix) loudest = std::max(loudest, std::abs(s));
  const float scale = loudest > 0 ? r.peak / loudest * 32767.0f : 0.0f;
  std::vector<std::int16_t> samples(mix.size());
  std::transform(mix.begin(), mix.end(), samples.begin(), [&](float s) { return std::int16_t(std::lround(s * scale)); });
  return samples;
}

}  // namespace

std::vector<std::int16_t> synth_clip(std::string_view name, int rate) {
  for (const auto& r : recipes())
    if (r.name == name) return render(r, rate);
  return render(kBlip, rate);
}

std::vector<std::string> clip_names() {
  std::vector<std::string> names;
  for (const auto& r : recipes()) names.emplace_back(r.name);
  return names;
}

}  // namespace iron
