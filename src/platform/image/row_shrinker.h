// Scaling a picture down while it is decoded, row by row, so a big picture never has to exist
// whole at full size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/image/picture.h"

namespace iron {

struct Size {
  int width = 0;
  int height = 0;
};

/// `size` scaled down, keeping its proportions, to fit within `box`; unchanged when it fits.
Size fit_within(Size size, Size box);

/// Averages every source pixel into the target pixel it falls on (a box filter).
class RowShrinker {
 public:
  RowShrinker(Size from, Size to);
  /// The next source row, top to bottom: from.width RGBA pixels.
  void add_row(const std::uint8_t* rgba);
  /// The texture, once every source row was added.
  std::shared_ptr<Texture> finish();

 private:
  void emit_row();

  Size from_, to_;
  std::vector<int> target_column_;       // per source column
  std::vector<std::uint32_t> columns_;   // source columns per target column
  std::vector<std::uint64_t> sums_;      // per target pixel and channel, of the current target row
  int source_row_ = 0;
  int target_row_ = 0;
  int rows_in_band_ = 0;
  std::shared_ptr<Texture> out_;
};

}  // namespace iron
