/*
 * Adds an amount to a stored balance in 64 bits, then clamps: 2147483647 + 100 stays 2147483647.
 */
#include "shared/coins.h"

#include <algorithm>

namespace game {

void add_coins(iron::SettingsStore& store, std::string_view key, std::int32_t amount) {
  const std::int64_t sum = std::int64_t{store.get_int(key, 0)} + amount;
  store.set_int(key, static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

}  // namespace game
