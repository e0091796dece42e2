// Picking from the run's random generator the same way on every standard library: the generator's
// numbers are fixed by the standard, but what its distributions make of them is each library's
// own, so a native and a browser build would play different games from one seed.
#pragma once

#include <cstdint>
#include <random>

namespace iron {

/// A number from 0 to n - 1, each equally likely; 0 without a draw when n is 0. Multiplies a
/// draw by n and keeps the high half, drawing again when the low half falls where some results
/// would come up once more often than others. These are the picks (and the draws) of the
/// native build's std::uniform_int_distribution, which its games were played with.
inline std::uint32_t random_below(std::mt19937& generator, std::uint32_t n) {
  if (n == 0) return 0;
  std::uint64_t product = std::uint64_t(generator()) * n;
  auto low = static_cast<std::uint32_t>(product);
  if (low < n) {
    const std::uint32_t uneven = static_cast<std::uint32_t>(-n) % n;  // 2^32 mod n
    while (low < uneven) {
      product = std::uint64_t(generator()) * n;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

}  // namespace iron
