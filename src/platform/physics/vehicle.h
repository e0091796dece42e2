// A four-wheeled vehicle on the rigid body of its object: wheels are rays with springs under the
// chassis, the two front ones steer, the two rear ones drive. The object needs a dynamic RigidBody
// and a solid collider; the vehicle acts while the body is simulated.
#pragma once

#include <memory>

#include "platform/component.h"
#include "platform/fields.h"

namespace iron {

class Vehicle : public Component {
 public:
  Vehicle();
  ~Vehicle() override;

  // Geometry in metres, in the object's local space (+z forward, +x right).
  float wheel_radius = 0.4f;
  float half_track = 0.85f;        ///< wheel centre distance from the centre line
  float half_wheelbase = 1.3f;     ///< axle distance from the middle
  float wheel_height = 0.0f;       ///< local y where the suspension is mounted
  float suspension_rest = 0.45f;   ///< rest length of the springs
  float suspension_stiffness = 20.0f;
  float friction_slip = 1.8f;
  float max_engine_force = 4000.0f;  ///< newtons on each driven wheel at full throttle
  float max_brake = 60.0f;           ///< brake impulse per wheel at full brake
  float max_steer = 30.0f;           ///< degrees of front wheel turn at full lock
  static void declare(Fields<Vehicle>& f);

  /// throttle -1 … 1 (negative reverses), brake 0 … 1, steer -1 (left) … 1 (right); held until changed.
  void set_controls(float throttle, float brake, float steer);
  /// m/s along the chassis' forward axis, as of the last step.
  float forward_speed() const { return forward_speed_; }
  /// Wheels touching the ground in the last step.
  int wheels_on_ground() const { return on_ground_; }

  /// Runs the wheels before the world steps.
  void on_physics_step() override;

 private:
  struct State;
  std::unique_ptr<State> state_;
  float throttle_ = 0.0f;
  float brake_ = 0.0f;
  float steer_ = 0.0f;
  float forward_speed_ = 0.0f;
  int on_ground_ = 0;
};

}  // namespace iron
