/*
 * Asks fontconfig for the closest scalable font to a family name and returns its file, loading and
 * freeing a configuration of its own on each call.
 */
#include "platform/render/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace iron {

std::filesystem::path find_font_file(const std::string& family) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return {};
  std::filesystem::path file;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  // Both substitutions must come before the match: FcFontMatch expects a pattern already completed
  // by them.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    // The path string belongs to the match, so it is copied into the result before this frees it.
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return file;
}

}  // namespace iron
