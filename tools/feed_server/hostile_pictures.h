// Pictures made to hurt a decoder, for the tests and benchmarks of the game's picture limits.
#pragma once

#include <cstdint>
#include <string>

namespace feed_server {

/// A valid PNG of `side` × `side` black grey pixels whose image data inflates to `inflated` bytes
/// (a few megabytes of file for gigabytes of data): all but the rows' share lies past the last row.
std::string make_png_bomb(std::uint64_t inflated, std::uint32_t side = 1);
/// The same picture without the extra data.
std::string make_grey_pixel_png();
/// A progressive JPEG of `width` × `height`, then `extra_scans` more scans that carry no data.
std::string make_progressive_jpeg(int width, int height, int extra_scans);
/// An interlaced (Adam7) RGB PNG whose red grows with the row and green with the column, 0 … 255.
std::string make_interlaced_png(int width, int height);
/// A CMYK JPEG (inverted, with the Adobe marker, as print software writes them) of one colour.
std::string make_cmyk_jpeg(int width, int height, std::uint32_t colour);

}  // namespace feed_server
