// Finds font files through the system's font configuration, as desktop programs do.
#pragma once

#include <filesystem>
#include <string>

namespace iron {

/// The file of the installed font that best matches `family` (the closest scalable font when that
/// family is missing), or an empty path when the system has none.
std::filesystem::path find_font_file(const std::string& family);

}  // namespace iron
