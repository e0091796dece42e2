// A component that records every hook it gets, for the engine's own tests.
#pragma once

#include <string>
#include <vector>

#include "platform/fields.h"
#include "platform/ui/widgets.h"

namespace probe {

/// Hook calls of every Probe, as "<label>.<hook>", in call order.
std::vector<std::string>& calls();

class Probe : public iron::Component {
 public:
  std::string label;
  iron::ObjRef target;
  std::vector<iron::ObjRef> targets;
  iron::Ref<iron::Text> text;
  iron::Template spawn;
  int number = 0;
  float amount = 0;
  bool flag = false;
  iron::Vec3 where{0.0f};
  iron::Event when_pinged;

  /// Set by a test to run inside the first-frame hook, and inside every frame hook.
  std::function<void(Probe&)> on_start;
  std::function<void(Probe&)> each_frame;

  void on_created() override { note("created"); }
  void on_first_frame() override {
    note("first");
    if (on_start) on_start(*this);
  }
  void on_physics_step() override { note("physics"); }
  void on_frame() override {
    note("frame");
    if (each_frame) each_frame(*this);
  }
  void on_after_frame() override { note("after"); }

  void Ping() {
    note("Ping");
    when_pinged.invoke();
  }
  void Add(int n) { number += n; }
  void Say(const std::string& s) { label += s; }

  static void declare(iron::Fields<Probe>& f);

 private:
  void note(const char* hook) { calls().push_back(label + "." + hook); }
};

}  // namespace probe
