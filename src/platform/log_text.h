// Outside text (feed fields, file names, store keys) inside a log or console line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace iron {

/// `text` with the backslash and every control character escaped (`\\`, `\n`, `\r`, `\t`, `\xNN`),
/// so that one event is always one line and no text can forge an escape or a line of its own.
std::string escape_line(std::string_view text);

/// The longest start of `text` of at most `max_bytes` that does not end inside a UTF-8 character.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

/// At most this many bytes of someone else's text are quoted in one line.
inline constexpr std::size_t kMaxExcerptBytes = 200;

/// `text` cut to kMaxExcerptBytes with "… (N bytes)" after when longer: enough to recognise an
/// input by, never a line of megabytes. Not escaped.
std::string excerpt(std::string_view text);

/// escape_line(excerpt(text)).
std::string shown_excerpt(std::string_view text);

}  // namespace iron
