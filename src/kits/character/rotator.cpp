#include "kits/character/rotator.h"

#include "platform/runtime.h"

namespace kit {

void Rotator::on_frame() { object().rotate_local(rate * runtime().clock().delta()); }

IRON_COMPONENT(Rotator);

}  // namespace kit
