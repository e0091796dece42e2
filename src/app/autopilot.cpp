#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "kits/character/hero_controller.h"
#include "mission/level_setting.h"
#include "mission/vGameController.h"
#include "platform/animation/animator.h"
#include "platform/render/shape.h"
#include "platform/render/world_sight.h"
#include "platform/runtime.h"
#include "platform/scene.h"
#include "platform/settings_store.h"
#include "platform/ui/controls.h"
#include "platform/ui/sight.h"
#include "platform/ui/widgets.h"
#include "shared/attempt.h"

namespace app {

namespace {

constexpr float kMeleeReach = 2.6f;     // metres: closer than the hero's reach, so a strike lands
constexpr float kDriveBeyond = 40.0f;   // metres: a goal this far away is worth the car
constexpr float kCarArrive = 22.0f;     // metres from the goal at which the car is left
constexpr float kFacingWay = 0.95f;     // cosine: the hero faces its way closely enough to take the car
constexpr float kCarTopSpeed = 18.0f;   // m/s on a straight street
constexpr float kCarTurnSpeed = 6.0f;   // m/s through a crossing or a sharp turn
constexpr float kCarSlowBefore = 16.0f; // metres: the car slows this far before a crossing it turns at
// Speeds are taken over this many frames: physics steps don't fall evenly into frames.
constexpr std::size_t kTrackFrames = 4;
constexpr float kTankRange = 28.0f;     // metres within which the tank stops and fires
constexpr float kLowHealth = 55.0f;     // below this a seen health pickup comes first
constexpr float kClearance = 1.6f;      // metres kept from a building's wall
constexpr float kRoofAbove = 3.0f;      // a goal this much higher than the hero is on a roof
constexpr float kRoofDetour = 150.0f;   // metres a rooftop enemy counts as further: the street first
constexpr float kStandAbove = 2.0f;     // standing this much higher than an enemy, it is out of reach
constexpr float kPressRadius = 6.0f;    // enemies this close press on a wedged hero
constexpr float kFreeStep = 6.0f;       // metres a wedged hero flies clear before coming down
constexpr double kRescanEvery = 1.0;    // seconds: how often the scene is searched anew for what to look at
constexpr double kGrabSeconds = 2.5;    // from the grab press to the throw, the hero stands still
constexpr double kStrikeEvery = 0.4;    // seconds between presses of Attack

float flat_distance(iron::Vec3 a, iron::Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }
float heading_of(iron::Vec3 v) { return std::atan2(v.x, v.z); }
float wrap(float radians) {
  while (radians > glm::pi<float>()) radians -= glm::two_pi<float>();
  while (radians < -glm::pi<float>()) radians += glm::two_pi<float>();
  return radians;
}
bool starts_with(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

struct Rect {
  float x0, z0, x1, z1, top;
};

/// Whether the segment a → b on the ground passes through `r`.
bool crosses(const Rect& r, iron::Vec3 a, iron::Vec3 b) {
  // Slab test of the segment against the rectangle.
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.z - a.z};
  const float p[2] = {a.x, a.z};
  const float lo[2] = {r.x0, r.z0}, hi[2] = {r.x1, r.z1};
  for (int k = 0; k < 2; ++k) {
    if (std::abs(d[k]) < 1e-6f) {
      if (p[k] < lo[k] || p[k] > hi[k]) return false;
      continue;
    }
    float ta = (lo[k] - p[k]) / d[k], tb = (hi[k] - p[k]) / d[k];
    if (ta > tb) std::swap(ta, tb);
    t0 = std::max(t0, ta);
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

// The buildings and streets: drawn every frame, never moved, so taken in once.
struct Autopilot::City {
  std::vector<Rect> blocks;
  std::vector<float> streets;  // centre lines, the same on both axes
};

struct Autopilot::Seen {
  double now = 0;
  float step = 0;  // seconds since the last look
  Mode mode = Mode::kFoot;
  // In flight, not falling: the hero holds its flying pose. The flight buttons can't tell, they
  // stay up after flight is left in mid-air.
  bool flying = false;
  const iron::SceneObject* body = nullptr;  // the robot or the car form
  iron::Vec3 at{0.0f};
  iron::Vec3 view_forward = iron::kForward;
  float health = 100;
  int kills = 0, target = 0;
  bool key_wanted = false;  // the objective line still asks for the key
  std::vector<const iron::SceneObject*> enemies;
  std::vector<iron::Vec3> wrecks;  // enemies in their death pose, still in the way
  std::vector<iron::Vec3> repairs, canisters, keys;
  const City* city = nullptr;
};

Autopilot::Autopilot(iron::Runtime& runtime, iron::UiInput& fingers, iron::UiScreen screen)
    : runtime_(runtime), fingers_(fingers), screen_(screen) {}

Autopilot::~Autopilot() = default;

iron::SceneObject* Autopilot::control(const std::string& name) const {
  // Each control is looked up once; one that is hidden now is there all the same.
  iron::ObjRef& known = controls_[name];
  if (!known)
    if (iron::SceneObject* o = runtime_.scene().find_any(name)) known = o->ref();
  iron::SceneObject* o = known.get();
  return o && o->active_in_hierarchy() ? o : nullptr;
}

const Autopilot::City& Autopilot::city() const {
  if (city_) return *city_;
  city_ = std::make_unique<City>();
  for (auto& owned : runtime_.scene().objects()) {
    const iron::SceneObject& o = *owned;
    if (!o.active_in_hierarchy()) continue;
    if (starts_with(o.name(), "Building")) {
      if (auto* shape = o.get<iron::Shape>()) {
        const iron::Vec3 p = o.position(), h = shape->size * 0.5f;
        city_->blocks.push_back({p.x - h.x - kClearance, p.z - h.z - kClearance, p.x + h.x + kClearance,
                                 p.z + h.z + kClearance, p.y + h.y});
      }
    } else if (starts_with(o.name(), "Road_z")) {
      city_->streets.push_back(o.position().x);
    }
  }
  return *city_;
}

bool Autopilot::shown(const std::string& name) const {
  iron::SceneObject* o = control(name);
  if (!o || !iron::ui_sight(runtime_.scene(), screen_, *o).drawn) return false;
  auto* b = o->get<iron::Button>();
  return !b || b->pressable;
}

bool Autopilot::tap(const std::string& name) {
  if (!shown(name)) return false;
  const iron::UiBox box = iron::ui_box(*control(name), screen_);
  const float x = box.x + box.w / 2, y = box.y + box.h / 2;
  fingers_.pointer_down(runtime_.scene(), "tap", screen_, x, y);
  fingers_.pointer_up("tap", screen_, x, y);
  return true;
}

void Autopilot::hold(const std::string& name, bool down) {
  const auto it = std::find(held_.begin(), held_.end(), name);
  if (down == (it != held_.end())) {
    // A held control that has gone from the screen lets go, as a finger would slip off.
    if (down && !control(name)) {
      fingers_.pointer_up("hold:" + name, screen_, -1, -1);
      held_.erase(it);
    }
    return;
  }
  if (!down) {
    fingers_.pointer_up("hold:" + name, screen_, -1, -1);
    held_.erase(it);
    return;
  }
  if (!shown(name)) return;
  const iron::UiBox box = iron::ui_box(*control(name), screen_);
  fingers_.pointer_down(runtime_.scene(), "hold:" + name, screen_, box.x + box.w / 2, box.y + box.h / 2);
  held_.push_back(name);
}

void Autopilot::stick(const std::string& name, float x, float y) {
  const std::string finger = "stick:" + name;
  const auto it = std::find(sticks_.begin(), sticks_.end(), name);
  const bool centred = std::hypot(x, y) < 0.05f;
  if (centred) {
    if (it != sticks_.end()) {
      fingers_.pointer_up(finger, screen_, -1, -1);
      sticks_.erase(it);
    }
    return;
  }
  iron::SceneObject* o = control(name);
  if (!o) return;
  const iron::UiBox box = iron::ui_box(*o, screen_);
  const float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
  if (it == sticks_.end()) {
    if (!shown(name)) return;
    fingers_.pointer_down(runtime_.scene(), finger, screen_, cx, cy);
    sticks_.push_back(name);
  }
  fingers_.pointer_move(finger, screen_, cx + x * box.w / 2, cy - y * box.h / 2);
}

void Autopilot::release() {
  for (const std::string& name : held_) fingers_.pointer_up("hold:" + name, screen_, -1, -1);
  for (const std::string& name : sticks_) fingers_.pointer_up("stick:" + name, screen_, -1, -1);
  held_.clear();
  sticks_.clear();
}

const std::vector<iron::ObjRef>& Autopilot::things() const {
  const iron::Scene& scene = runtime_.scene();
  const double now = runtime_.clock().game_time();
  if (scene.objects().size() == things_in_ && now < things_until_) return things_;
  things_.clear();
  for (auto& o : scene.objects()) {
    const std::string& tag = o->tag();
    if (tag == "Player" || tag == "PlayerCar" || tag == "Enemy" || starts_with(o->name(), "HealthPickup") ||
        starts_with(o->name(), "Bottle") || starts_with(o->name(), "Key"))
      things_.push_back(o->ref());
  }
  things_in_ = scene.objects().size();
  things_until_ = now + kRescanEvery;
  return things_;
}

Autopilot::Seen Autopilot::look() const {
  Seen s;
  s.now = runtime_.clock().game_time();
  for (const iron::ObjRef& thing : things()) {
    if (!thing || !thing->active_in_hierarchy()) continue;
    const iron::SceneObject& o = *thing;
    const std::string& name = o.name();
    if (o.tag() == "Player" && iron::has_drawn_shape(o)) {
      s.body = &o;
      s.mode = Mode::kFoot;
    } else if (o.tag() == "PlayerCar" && iron::has_drawn_shape(o)) {
      s.body = &o;
      s.mode = Mode::kCar;
    } else if (o.tag() == "Enemy" && iron::has_drawn_shape(o)) {
      // A wrecked enemy shows its death pose until it is taken away.
      auto* anim = o.get<iron::Animator>();
      if (!anim || anim->current() != "death")
        s.enemies.push_back(&o);
      else
        s.wrecks.push_back(o.position());
    } else if (starts_with(name, "HealthPickup") && iron::has_drawn_shape(o)) {
      s.repairs.push_back(o.position());
    } else if (starts_with(name, "Bottle") && iron::has_drawn_shape(o)) {
      s.canisters.push_back(o.position());
    } else if (starts_with(name, "Key") && iron::has_drawn_shape(o)) {
      s.keys.push_back(o.position());
    }
  }
  s.city = &city();
  if (s.body) s.at = s.body->position();
  if (const iron::SceneObject* camera = control(s.mode == Mode::kCar ? "Vehicle_camera" : "HeroCamera"))
    s.view_forward = camera->forward();
  if (const iron::SceneObject* bar = control("health_Bar"))
    if (auto* image = bar->get<iron::Image>()) s.health = image->fill() * 100;
  if (const iron::SceneObject* line = control("Objective"))
    if (auto* text = line->get<iron::Text>()) {
      std::sscanf(text->text.c_str(), "Enemies %d / %d", &s.kills, &s.target);
      s.key_wanted = text->text.find("Find the key") != std::string::npos;
    }
  if (s.mode == Mode::kFoot && s.body && !shown("Attack") && !shown("Jump")) {
    s.mode = Mode::kAir;
    const auto* pose = s.body->get_in_children<iron::Animator>(true);
    s.flying = pose && pose->current() == "fly";
  }
  return s;
}

iron::Vec3 Autopilot::route(const Seen& seen, iron::Vec3 from, iron::Vec3 target) const {
  const auto clear = [&](iron::Vec3 a, iron::Vec3 b) {
    for (const Rect& r : seen.city->blocks) {
      // Already closer to a wall than the margin: only the wall itself is in the way.
      const bool inside = a.x > r.x0 && a.x < r.x1 && a.z > r.z0 && a.z < r.z1;
      const Rect wall{r.x0 + kClearance, r.z0 + kClearance, r.x1 - kClearance, r.z1 - kClearance, r.top};
      if (crosses(inside ? wall : r, a, b)) return false;
    }
    return true;
  };
  // Above the roofs (or up on one) nothing stands in the way; the car, high on its wheels, is
  // always in the street.
  if ((seen.mode != Mode::kCar && from.y > 1.0f) || clear(from, target)) return target;
  // Otherwise along the streets: through the one or two crossings that make the shortest way.
  std::vector<iron::Vec3> crossings;
  for (float x : seen.city->streets)
    for (float z : seen.city->streets) crossings.push_back({x, 0, z});
  float best = 1e9f;
  iron::Vec3 next = target;
  for (const iron::Vec3& a : crossings) {
    if (!clear(from, a)) continue;
    const float first = flat_distance(from, a);
    if (clear(a, target) && first + flat_distance(a, target) < best) {
      best = first + flat_distance(a, target);
      next = a;
    }
    for (const iron::Vec3& b : crossings) {
      const float length = first + flat_distance(a, b) + flat_distance(b, target);
      if (length < best && clear(a, b) && clear(b, target)) {
        best = length;
        next = a;
      }
    }
  }
  return next;
}

void Autopilot::walk_to(const Seen& seen, iron::Vec3 target, bool sprint) {
  // Pushing on without getting anywhere: something low is in the way, hop over it. Not an enemy,
  // living or wrecked: the hop lands on its head, out of reach.
  bool enemy_in_way = std::any_of(seen.enemies.begin(), seen.enemies.end(), [&](const iron::SceneObject* e) {
    return flat_distance(e->position(), seen.at) < kPressRadius;
  });
  for (const iron::Vec3& w : seen.wrecks) enemy_in_way |= flat_distance(w, seen.at) < kPressRadius;
  if (seen.mode == Mode::kFoot && speed_ < 0.3f && !sticks_.empty() && !enemy_in_way && seen.now - last_hop_ > 1.5) {
    last_hop_ = seen.now;
    tap("Jump");
  }
  const iron::Vec3 next = route(seen, seen.at, target);
  iron::Vec3 d{next.x - seen.at.x, 0, next.z - seen.at.z};
  const float length = glm::length(d);
  if (length < 0.3f) {
    stick("joy1", 0, 0);
    return;
  }
  d /= length;
  iron::Vec3 forward{seen.view_forward.x, 0, seen.view_forward.z};
  forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : iron::kForward;
  const iron::Vec3 right = glm::cross(iron::kUp, forward);
  stick("joy1", glm::dot(d, right), glm::dot(d, forward));
  hold("Sprint", sprint && length > 6.0f);
  // Turn the view towards the way ahead, as a player keeps the hero in front of the camera.
  const float off = wrap(heading_of(d) - heading_of(forward));
  stick("joy2", std::abs(off) > 0.5f ? std::clamp(off, -0.7f, 0.7f) : 0.0f, 0.0f);
}

void Autopilot::fly_to(const Seen& seen, iron::Vec3 target) {
  // Land beside what is up there, not on it.
  iron::Vec3 side{seen.at.x - target.x, 0, seen.at.z - target.z};
  if (glm::length(side) > 1e-3f) target += glm::normalize(side) * 2.0f;
  const float away = flat_distance(seen.at, target);
  const bool over = away < 2.5f;
  if (seen.mode == Mode::kFoot) {
    tap("Jump");
    stick("joy1", 0, 0);
    return;
  }
  if (!seen.flying) {
    // Off the ground the flight button comes up: take off near the top of the jump. Over the
    // goal with flight off, the hero falls the last metre onto it.
    if (!(over && seen.at.y > target.y - 0.3f) && climb_ < 2.0f) tap("Fly");
    return;
  }
  hold("FlyUp", seen.at.y < target.y + 2.2f);
  if (over && seen.at.y > target.y - 0.3f) {
    stick("joy1", 0, 0);
    hold("FlyUp", false);
    tap("Fly");
    return;
  }
  if (seen.at.y < target.y + 1.5f && !over) {
    stick("joy1", 0, 0);  // climb clear of the walls before crossing over them
    return;
  }
  walk_to(seen, target, false);
}

float Autopilot::forward_speed(const Seen& seen) const { return glm::dot(velocity_, seen.body->forward()); }

void Autopilot::drive_to(const Seen& seen, iron::Vec3 target) {
  const iron::Vec3 next = route(seen, seen.at, target);
  const iron::Vec3 to{next.x - seen.at.x, 0, next.z - seen.at.z};
  const float error = wrap(heading_of(to) - heading_of(seen.body->forward()));
  // Slow for the crossings and the sharp turns, full gas on the straight.
  const bool turning = std::abs(error) > 0.5f || (next != target && glm::length(to) < kCarSlowBefore);
  const float limit = turning ? kCarTurnSpeed : kCarTopSpeed;
  const float along = forward_speed(seen);
  stick("Steer", std::clamp(error / 0.5f, -1.0f, 1.0f), 0.0f);
  hold("Gas", along < limit);
  // Braking only while rolling forward: at a standstill the brake pedal reverses.
  hold("Brake", along > limit + 2.0f);
}

void Autopilot::fight(const Seen& seen, const iron::SceneObject& enemy, float distance) {
  const int left = seen.target - seen.kills;  // kills still wanted
  if (distance > kMeleeReach) {
    // A car thrown from a street away is the opening blow; never near the end, where one throw
    // could wreck two and overshoot the count.
    if (left >= 3 && distance > 6.0f && distance < 18.0f && seen.now >= busy_until_ && tap("pick_Car")) {
      stick("joy1", 0, 0);
      busy_until_ = seen.now + kGrabSeconds;
      return;
    }
    walk_to(seen, enemy.position(), distance > 10.0f);
    return;
  }
  if (seen.mode == Mode::kFoot && seen.at.y - enemy.position().y > kStandAbove) {
    // Up on something (a car, a ledge) over the enemy, out of reach from there: step off beyond it.
    iron::Vec3 on{enemy.position().x - seen.at.x, 0, enemy.position().z - seen.at.z};
    on = glm::length(on) > 0.5f ? glm::normalize(on) : seen.body->forward();
    walk_to(seen, enemy.position() + on * 3.0f, false);
    return;
  }
  stick("joy1", 0, 0);
  hold("Sprint", false);
  int close = 0;
  for (const iron::SceneObject* e : seen.enemies) close += flat_distance(e->position(), seen.at) < 4.5f;
  if (close >= 2 && left > close && tap("Power1")) return;
  if (seen.now < next_tap_) return;
  if (tap("Attack")) {
    next_tap_ = seen.now + kStrikeEvery;
    // Right after a strike the hero faces its enemy: the moment for the projectile.
    if (left >= 3) tap("Power2");
  }
}

void Autopilot::track(const Seen& seen) {
  // A new body (the robot folded into the car or back) starts a new track.
  if (seen.body != tracked_) track_.clear();
  tracked_ = seen.body;
  if (!track_.empty() && seen.now <= track_.back().first) return;
  track_.emplace_back(seen.now, seen.at);
  if (track_.size() > kTrackFrames) track_.pop_front();
  const auto& [then, was] = track_.front();
  velocity_ = track_.size() > 1 ? (seen.at - was) / float(seen.now - then) : iron::Vec3(0.0f);
  speed_ = std::hypot(velocity_.x, velocity_.z);
  climb_ = velocity_.y;
}

iron::Vec3 Autopilot::away_from_press(const Seen& seen) const {
  iron::Vec3 from{0.0f};
  for (const iron::SceneObject* e : seen.enemies)
    if (flat_distance(e->position(), seen.at) < kPressRadius) from += seen.at - e->position();
  from.y = 0;
  if (glm::length(from) > 1e-3f) return glm::normalize(from);
  // Nothing around to get away from: back the way the hero came.
  iron::Vec3 back = -seen.body->forward();
  back.y = 0;
  return glm::length(back) > 1e-3f ? glm::normalize(back) : iron::kForward;
}

void Autopilot::before_frame() {
  if (result_ != Result::kPlaying) return;
  Seen seen = look();
  seen.step = last_decided_ ? float(seen.now - *last_decided_) : 0.0f;
  track(seen);
  decide(seen);
  last_decided_ = seen.now;
}

void Autopilot::decide(const Seen& seen) {
  if (tap("Continue") || tap("story_continue")) return;
  if (!seen.body || seen.now < busy_until_) {
    stick("joy1", 0, 0);
    return;
  }
  // Goal: a repair when hurt, the key while it is wanted, else the nearest enemy (roofs last).
  const iron::SceneObject* enemy = nullptr;
  float enemy_distance = 1e9f;
  for (const iron::SceneObject* e : seen.enemies) {
    const float d = flat_distance(e->position(), seen.at) + (e->position().y > seen.at.y + kRoofAbove ? kRoofDetour : 0.0f);
    if (d < enemy_distance) {
      enemy_distance = d;
      enemy = e;
    }
  }
  std::optional<iron::Vec3> goal;
  const auto nearest = [&](const std::vector<iron::Vec3>& points) {
    std::optional<iron::Vec3> best;
    for (const iron::Vec3& p : points)
      if (!best || flat_distance(p, seen.at) < flat_distance(*best, seen.at)) best = p;
    return best;
  };
  const bool enemy_close = enemy && flat_distance(enemy->position(), seen.at) < 6.0f &&
                           std::abs(enemy->position().y - seen.at.y) < kRoofAbove;
  if (seen.health < kLowHealth && !seen.repairs.empty() && !enemy_close) goal = nearest(seen.repairs);
  // The last kill waits for the key: without it the count would pass the target.
  const bool key_first = seen.key_wanted && !seen.keys.empty() && (!enemy_close || seen.kills + 1 >= seen.target);
  if (!goal && key_first) goal = nearest(seen.keys);

  if (seen.mode == Mode::kCar) {
    // The robot's controls are gone with the robot: no finger stays on them.
    for (const char* name : {"Sprint", "FlyUp"}) hold(name, false);
    for (const char* name : {"joy1", "joy2"}) stick(name, 0, 0);
    const bool tank = shown("tank_shooting");
    const iron::Vec3 to = goal ? *goal : enemy ? enemy->position() : seen.at;
    const float away = flat_distance(to, seen.at);
    // The gun fires level: only an enemy on the street is the tank's. One it can't bring down in a
    // while (out of its line, behind something) is left to the robot.
    const bool level = enemy && std::abs(enemy->position().y - seen.at.y) < 2.0f;
    if (seen.enemies.size() != aimed_count_) {
      aimed_count_ = seen.enemies.size();
      aiming_since_ = seen.now;
    }
    const float along = forward_speed(seen);
    if (tank && !goal && level && away < kTankRange && seen.now - aiming_since_ < 8.0) {
      const iron::Vec3 d = enemy->position() - seen.at;
      const float error = wrap(heading_of(d) - heading_of(seen.body->forward()));
      hold("Brake", along > 1.0f);
      // A tank turns on the spot poorly: creep forward while turning towards the enemy.
      hold("Gas", std::abs(error) > 0.15f && along < 2.0f);
      stick("Steer", std::clamp(error / 0.4f, -1.0f, 1.0f), 0.0f);
      if (std::abs(error) < 0.08f && seen.now >= next_tap_ && tap("tank_shooting")) next_tap_ = seen.now + 0.6;
      return;
    }
    // A car that hasn't gone forward for a while is stuck against something, or shoved back by
    // the traffic: the rest is on foot.
    stuck_for_ = along < 1.0f ? stuck_for_ + seen.step : 0.0f;
    const bool stuck = stuck_for_ > 1.5f;
    if (stuck) walk_until_ = seen.now + 10.0;
    if (!stuck && (away > kCarArrive || (tank && !goal && level && seen.now - aiming_since_ < 8.0))) {
      drive_to(seen, to);
      return;
    }
    hold("Gas", false);
    hold("Brake", along > 1.5f);
    stick("Steer", 0, 0);
    if ((stuck || speed_ <= 1.5f) && tap("transfor_Hero")) stuck_for_ = 0;
    return;
  }
  hold("Gas", false);
  hold("Brake", false);
  stick("Steer", 0, 0);

  if (!goal && !enemy) {
    stick("joy1", 0, 0);
    hold("FlyUp", false);
    return;
  }
  const iron::Vec3 to = goal ? *goal : enemy->position();
  const float away = flat_distance(to, seen.at);
  // Neither standing nor falling nor flying: wedged, on a street car or in a press of enemies. A
  // player takes off to get free and comes down a few metres away, out of the press.
  const bool wedged = seen.mode == Mode::kAir && !seen.flying && std::abs(climb_) < 0.6f && speed_ < 0.5f;
  wedged_for_ = wedged ? wedged_for_ + seen.step : 0.0f;
  if (wedged_for_ > 0.8f && tap("Fly")) {
    wedged_for_ = 0;
    rise_until_ = seen.now + 1.5;
    free_from_ = seen.at;
    free_to_ = seen.at + away_from_press(seen) * kFreeStep;
  }
  if (seen.now < rise_until_) {
    hold("FlyUp", seen.at.y < free_from_.y + 2.0f);
    walk_to(seen, {free_to_.x, 0, free_to_.z}, false);
    return;
  }
  if (to.y > seen.at.y + kRoofAbove || (seen.flying && to.y > seen.at.y - 1.0f)) {
    fly_to(seen, to);
    return;
  }
  hold("FlyUp", false);
  if (seen.flying && to.y < seen.at.y - 1.0f) tap("Fly");  // drop to the street
  if (away > kDriveBeyond && to.y < 1.0f && seen.at.y < 1.0f && seen.mode == Mode::kFoot && seen.now >= walk_until_ &&
      shown("transfor_car")) {
    // The car appears facing as the hero does: turn to the way first, a car turns poorly.
    const iron::Vec3 next = route(seen, seen.at, to);
    const iron::Vec3 way = glm::normalize(iron::Vec3{next.x - seen.at.x, 0, next.z - seen.at.z});
    if (glm::dot(way, seen.body->forward()) > kFacingWay) {
      stick("joy1", 0, 0);
      tap("transfor_car");
      busy_until_ = seen.now + 1.0;
      return;
    }
  }
  if (!goal && enemy) {
    fight(seen, *enemy, flat_distance(enemy->position(), seen.at));
    return;
  }
  walk_to(seen, to, true);
}

Autopilot::Result Autopilot::after_frame() {
  if (result_ != Result::kPlaying) return result_;
  const iron::Scene& scene = runtime_.scene();
  mission_ = runtime_.store().get_int("CurrentLevel", 1);
  if (!level_)
    for (auto& o : scene.objects())
      if (auto* level = o->get<game::level_setting>(); level && level->is_live()) level_ = level->ref<game::level_setting>();
  time_used_ = (level_ ? level_->mission_time : 0.0f) - game::attempt(runtime_).missiontime;
  // The hero in play, also while it is away in its car form.
  if (!controller_)
    if (auto* controller = scene.find_component<game::vGameController>()) controller_ = controller->ref<game::vGameController>();
  if (controller_ && controller_->currentController) health_ = controller_->currentController->health;
  const iron::SceneObject* failed = control("canvas_failed");
  if (game::attempt(runtime_).Mission)
    result_ = Result::kWon;
  else if ((failed && failed->active_in_hierarchy()) || game::attempt(runtime_).missiontime <= 0)
    result_ = Result::kFailed;
  if (result_ != Result::kPlaying) release();
  return result_;
}

std::string Autopilot::report() const {
  const char* result = result_ == Result::kWon ? "won" : result_ == Result::kFailed ? "failed" : "playing";
  char line[160];
  std::snprintf(line, sizeof line, "autopilot mission=%d result=%s time_used=%.2f health=%.2f", mission_, result,
                std::max(0.0f, time_used_), health_);
  return line;
}

}  // namespace app
