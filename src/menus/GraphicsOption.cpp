/*
 * Lets one graphics setting, chosen by name, be stepped through a fixed list of values and shown
 * as text. Next reads the current value from the GraphicsSettings service, picks the one after it
 * and writes it back. The label is rebuilt from the same service each frame, so no copy of the
 * value is kept here and a change made elsewhere shows too.
 */
#include "menus/GraphicsOption.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/render/graphics_settings.h"
#include "platform/runtime.h"
#include "platform/scene_object.h"
#include "platform/ui/widgets.h"

namespace game {

namespace {

using iron::GraphicsQuality;
using iron::QualityPreset;
using iron::ShadowTier;

constexpr std::array kPresets = {QualityPreset::kLow, QualityPreset::kMedium, QualityPreset::kHigh, QualityPreset::kAuto};
// These fractions are exact in binary, which matters because the current value is found in the
// list by plain equality.
constexpr std::array kScales = {0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
constexpr std::array kTiers = {ShadowTier::kOff, ShadowTier::kMoving, ShadowTier::kAll};
constexpr std::array kDetails = {512, 1024, 2048};
constexpr std::array kBiases = {0.0f, 0.5f, 1.0f, 2.0f};
// The names must match those tested in Next and shown.
constexpr const char* kSettings[] = {"preset", "render_scale", "shadows", "shadow_detail", "lod_bias", "fog"};

/// The value after `now` in `values`; the first when `now` is the last or none of them.
template <class T, std::size_t N>
T after(const std::array<T, N>& values, T now) {
  // A render scale of 0.75 goes to 0.875; 1.0 wraps to 0.5, and so does an unlisted 0.8.
  const auto at = std::find(values.begin(), values.end(), now);
  return at == values.end() || std::next(at) == values.end() ? values.front() : *std::next(at);
}

std::string shown(const std::string& setting, const iron::GraphicsSettings& g) {
  const GraphicsQuality& q = g.quality();
  if (setting == "preset") return "Quality: " + iron::preset_label(g.preset());
  // Adding 0.5 before the cut to int rounds to nearest: 0.625 gives 63%.
  if (setting == "render_scale") return "Render scale: " + std::to_string(int(q.render_scale * 100 + 0.5f)) + "%";
  if (setting == "shadows")
    return std::string("Shadows: ") + (q.shadows == ShadowTier::kOff ? "off" : q.shadows == ShadowTier::kMoving ? "moving only" : "all");
  // Ranges rather than exact matches, so an unlisted detail such as 768 still gets a label, here
  // medium.
  if (setting == "shadow_detail")
    return std::string("Shadow detail: ") + (q.shadow_detail <= 512 ? "low" : q.shadow_detail <= 1024 ? "medium" : "high");
  if (setting == "lod_bias") return "Detail bias: " + iron::setting_number(q.lod_bias);
  return std::string("Fog: ") + (q.fog ? "on" : "off");
}

}  // namespace

void GraphicsOption::declare(iron::Fields<GraphicsOption>& f) {
  IRON_FIELDS(f, setting);
  IRON_OPS(f, Next);
}

void GraphicsOption::on_created() {
  if (std::find(std::begin(kSettings), std::end(kSettings), setting) == std::end(kSettings))
    runtime().log("GraphicsOption on " + object().path() + ": unknown setting '" + setting + "'");
}

void GraphicsOption::Next() {
  auto* g = runtime().service<iron::GraphicsSettings>();
  if (!g) return;
  // A preset is stored through its own setter, not as a field of the quality.
  if (setting == "preset") {
    g->set_preset(after(kPresets, g->preset()));
    return;
  }
  // Works on a copy and hands it back whole, so the other quality fields keep their values.
  GraphicsQuality q = g->quality();
  if (setting == "render_scale") q.render_scale = after(kScales, q.render_scale);
  else if (setting == "shadows") q.shadows = after(kTiers, q.shadows);
  else if (setting == "shadow_detail") q.shadow_detail = after(kDetails, q.shadow_detail);
  else if (setting == "lod_bias") q.lod_bias = after(kBiases, q.lod_bias);
  else if (setting == "fog") q.fog = !q.fog;
  else return;
  g->set_quality(q);
}

void GraphicsOption::on_frame() {
  auto* text = object().get<iron::Text>();
  const auto* g = runtime().service<iron::GraphicsSettings>();
  if (text && g) text->text = shown(setting, *g);
}

IRON_COMPONENT(GraphicsOption);

}  // namespace game
