// find_font_file in the browser: a page has no font configuration to ask, so the build ships the
// interface font in its asset bundle (see cmake/web.cmake) and it stands for every family.
#include "platform/render/font_lookup.h"

namespace iron {

std::filesystem::path find_font_file(const std::string&) { return IRONPOLIS_WEB_FONT; }

}  // namespace iron
