#include "probe.h"

namespace probe {

std::vector<std::string>& calls() {
  static std::vector<std::string> recorded;
  return recorded;
}

void Probe::declare(iron::Fields<Probe>& f) {
  f.field("label", &Probe::label)
      .field("target", &Probe::target)
      .field("targets", &Probe::targets)
      .field("text", &Probe::text)
      .field("spawn", &Probe::spawn)
      .field("number", &Probe::number)
      .field("amount", &Probe::amount)
      .field("flag", &Probe::flag)
      .field("where", &Probe::where)
      .field("whenPinged", &Probe::when_pinged)
      .op("Ping", &Probe::Ping)
      .op("Add", &Probe::Add)
      .op("Say", &Probe::Say);
}
IRON_COMPONENT(Probe);

}  // namespace probe
