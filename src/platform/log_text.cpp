/*
 * Prepares outside text for a log line: long text is cut at a character boundary and followed by
 * its full size, and control characters become escapes.
 */
#include "platform/log_text.h"

namespace iron {

std::string escape_line(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 readable; 0x1b becomes \x1b.
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  return out;
}

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // For "aé" (3 bytes) and a limit of 2, text[2] is a continuation byte, so the cut moves to 1 and
  // leaves "a".
  std::size_t cut = max_bytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;  // a continuation byte
  return text.substr(0, cut);
}

std::string excerpt(std::string_view text) {
  if (text.size() <= kMaxExcerptBytes) return std::string(text);
  return std::string(utf8_prefix(text, kMaxExcerptBytes)) + "… (" + std::to_string(text.size()) + " bytes)";
}

// Cutting before escaping means no escape is split.
std::string shown_excerpt(std::string_view text) { return escape_line(excerpt(text)); }

}  // namespace iron
