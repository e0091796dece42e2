// An agent of the navigation crowd: the object walks (or drives) on the navigation mesh towards a
// destination. Its object's position is written by the crowd every physics step; moving the
// object by hand puts the agent there.
#pragma once

#include <optional>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/math.h"

namespace iron {

class NavAgent : public Component {
 public:
  ~NavAgent() override;

  float speed = 3.5f;          ///< m/s, top speed
  float acceleration = 8.0f;   ///< m/s²
  float radius = 0.6f;         ///< metres, for keeping clear of other agents
  float height = 2.0f;         ///< metres
  /// Turn the object to face where it is going.
  bool face_movement = true;
  static void declare(Fields<NavAgent>& f);

  /// Heads for `target` (snapped to the mesh). While stopped the destination is kept but the agent
  /// stays halted.
  void set_destination(Vec3 target);
  void set_speed(float metres_per_second);
  /// Halts the agent where it is; it stays halted until resume().
  void stop();
  /// Undoes stop(): moves on to the last destination, if any.
  void resume();

  bool stopped() const { return stopped_; }
  std::optional<Vec3> destination() const { return destination_; }
  /// m/s, as moved in the last step.
  Vec3 velocity() const { return velocity_; }

  void on_created() override;

 private:
  friend class NavWorld;
  int crowd_index_ = -1;        // slot in the crowd, -1 when not in it
  bool target_dirty_ = false;   // destination or stop state not yet given to the crowd
  bool params_dirty_ = false;
  bool registered_ = false;
  bool stopped_ = false;
  std::optional<Vec3> destination_;
  Vec3 placed_{0.0f};           // the position the crowd last wrote
  Vec3 plan_from_{0.0f};        // where the crowd's latest plan moves it from
  Quat plan_turn_from_{1.0f, 0.0f, 0.0f, 0.0f};  // and the way it faced then
  Vec3 velocity_{0.0f};
};

}  // namespace iron
