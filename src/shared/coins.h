// Paying coins into a balance of the settings store: kills and rewarded videos both add to "Score".
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/settings_store.h"

namespace game {

/// Adds `amount` to the balance stored under `key` (0 when absent), saturating at the 32-bit
/// limits: a balance at its top stays there rather than wrapping round to a debt.
void add_coins(iron::SettingsStore& store, std::string_view key, std::int32_t amount);

}  // namespace game
