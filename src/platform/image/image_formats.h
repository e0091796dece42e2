// The two formats the game downloads, each on its maintained library; used by image_decoder.cpp.
#pragma once

#include <memory>
#include <string_view>

#include "platform/image/image_decoder.h"

namespace iron::detail {

bool looks_like_png(std::string_view bytes);
bool looks_like_jpeg(std::string_view bytes);
std::shared_ptr<Texture> decode_png(std::string_view bytes, const DecodeLimits& limits);
std::shared_ptr<Texture> decode_jpeg(std::string_view bytes, const DecodeLimits& limits);

}  // namespace iron::detail
