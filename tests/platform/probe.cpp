/*
 * Registers Probe's fields and callable methods with the engine, and holds the one hook log that
 * all Probes share.
 */
#include "probe.h"

namespace probe {

std::vector<std::string>& calls() {
  static std::vector<std::string> recorded;
  return recorded;
}

void Probe::declare(iron::Fields<Probe>& f) {
  IRON_FIELDS(f, label, target, targets, text, spawn, number, amount, flag, where)
      .field("whenPinged", &Probe::when_pinged);
  IRON_OPS(f, Ping, Add, Say);
}
IRON_COMPONENT(Probe);

}  // namespace probe
