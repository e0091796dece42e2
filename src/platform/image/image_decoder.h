// Turning downloaded bytes into textures. The bytes come from anywhere on the network, so every
// decode is bounded in memory and time whatever the file claims.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/image/picture.h"

namespace iron {

/// Images with more pixels than this are refused before they are decoded: 16 million pixels is far
/// beyond any picture a menu shows, and a few bytes of header can claim it.
inline constexpr std::size_t kMaxImagePixels = std::size_t{4096} * 4096;

struct DecodeLimits {
  std::size_t max_pixels = kMaxImagePixels;
  /// The texture is scaled down, keeping its proportions, to fit this box: the size it is shown at.
  int max_width = 4096;
  int max_height = 4096;
  /// Looked at between rows (and pieces of input): once it is set the decode gives up, failing.
  /// nullptr: never.
  const std::atomic<bool>* cancel = nullptr;
};

/// Decodes a PNG or JPEG into an RGBA texture; nullptr when the bytes are no such image, it has
/// more than `max_pixels` pixels, more compressed data than its pixels can need, or (a progressive
/// JPEG) more scans than any encoder writes, or when it is cancelled. Nothing is inflated or read
/// past the image's last row, so the work is bounded by the pixels whatever follows them.
std::shared_ptr<Texture> decode_image(std::string_view bytes, const DecodeLimits& limits = {});

/// The small checked texture that stands in for an image that could not be downloaded or
/// decoded; one shared instance.
std::shared_ptr<const Texture> placeholder_texture();

/// decode_image, or the placeholder when that fails.
std::shared_ptr<const Texture> decode_image_or_placeholder(std::string_view bytes);

}  // namespace iron
