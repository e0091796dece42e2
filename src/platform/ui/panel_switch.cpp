#include "platform/ui/panel_switch.h"

#include "platform/scene_object.h"

namespace iron {

IRON_COMPONENT(PanelSwitch);

}  // namespace iron
