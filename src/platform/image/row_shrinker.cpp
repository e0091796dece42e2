/*
 * Shrinks a picture while its rows arrive, averaging each block of source texels into one target
 * texel without holding the whole source. add_row sums rows into the current band, and emit_row
 * writes the averages once the next band starts. Rows must come from top to bottom, followed by
 * one finish(), which flushes the last band and gives the texture away.
 */
#include "platform/image/row_shrinker.h"

#include <algorithm>
#include <cmath>

namespace iron {

Size fit_within(Size size, Size box) {
  if (size.width <= box.width && size.height <= box.height) return size;
  const double scale = std::min(static_cast<double>(box.width) / size.width, static_cast<double>(box.height) / size.height);
  // At least 1, so a thin picture survives: 4000 x 2 into 100 x 100 scales by 0.025, and 0.05
  // would round to 0.
  const auto scaled = [scale](int n, int limit) { return std::clamp(static_cast<int>(std::lround(n * scale)), 1, limit); };
  return {scaled(size.width, box.width), scaled(size.height, box.height)};
}

RowShrinker::RowShrinker(Size from, Size to)
    : from_(from),
      to_({std::min(to.width, from.width), std::min(to.height, from.height)}),
      target_column_(static_cast<std::size_t>(from.width)),
      columns_(static_cast<std::size_t>(to_.width)),
      sums_(static_cast<std::size_t>(to_.width) * 4),
      out_(std::make_shared<Texture>()) {
  for (int x = 0; x < from.width; ++x) {
    // Five columns into two give targets 0, 0, 0, 1, 1, so the counts are 3 and 2.
    const int target = static_cast<int>(static_cast<std::int64_t>(x) * to_.width / from.width);
    target_column_[static_cast<std::size_t>(x)] = target;
    ++columns_[static_cast<std::size_t>(target)];
  }
  out_->width = to_.width;
  out_->height = to_.height;
  out_->rgba.reserve(static_cast<std::size_t>(to_.width) * static_cast<std::size_t>(to_.height) * 4);
}

void RowShrinker::add_row(const std::uint8_t* rgba) {
  const int target = static_cast<int>(static_cast<std::int64_t>(source_row_) * to_.height / from_.height);
  if (target != target_row_) emit_row();
  target_row_ = target;
  for (int x = 0; x < from_.width; ++x) {
    std::uint64_t* sum = &sums_[static_cast<std::size_t>(target_column_[static_cast<std::size_t>(x)]) * 4];
    for (int c = 0; c < 4; ++c) sum[c] += rgba[x * 4 + c];
  }
  ++rows_in_band_;
  ++source_row_;
}

void RowShrinker::emit_row() {
  // Keeps the division below from a zero count when no row was added.
  if (rows_in_band_ == 0) return;
  for (int x = 0; x < to_.width; ++x) {
    const std::uint64_t count = std::uint64_t{columns_[static_cast<std::size_t>(x)]} * static_cast<std::uint64_t>(rows_in_band_);
    for (int c = 0; c < 4; ++c) {
      std::uint64_t& sum = sums_[static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)];
      // Half the count is added to round to nearest: 11 over 4 texels gives 13 / 4 = 3.
      out_->rgba.push_back(static_cast<std::uint8_t>((sum + count / 2) / count));
      sum = 0;
    }
  }
  rows_in_band_ = 0;
}

std::shared_ptr<Texture> RowShrinker::finish() {
  emit_row();
  const std::size_t expected = static_cast<std::size_t>(to_.width) * static_cast<std::size_t>(to_.height) * 4;
  // Too few rows leave the buffer short, which gives null instead of a partial picture.
  return out_->rgba.size() == expected ? std::move(out_) : nullptr;
}

}  // namespace iron
