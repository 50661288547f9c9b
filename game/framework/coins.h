// Coins: the two balances the main menu shows, earned by finishing levels.
//
// An award is read-add-write on the balance's key, so replaying a level earns
// its coins again. A balance stops at the largest stored integer instead of
// wrapping round to a negative one.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "engine/store/store.h"

namespace Coins {

inline int32_t SaturatingAdd(int32_t balance, int32_t award) {
  int64_t sum = int64_t{balance} + award;
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// Adds `award` to the balance stored under `key` (0 when absent).
inline void Award(std::string_view key, int32_t award) {
  bl::Store& store = bl::Store::Instance();
  store.SetInt(key, SaturatingAdd(store.GetInt(key), award));
}

}  // namespace Coins
