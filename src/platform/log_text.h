// Outside text (feed fields, file names, store keys) inside a log or console line.
#pragma once

#include <string>
#include <string_view>

namespace iron {

/// `text` with the backslash and every control character escaped (`\\`, `\n`, `\r`, `\t`, `\xNN`),
/// so that one event is always one line and no text can forge an escape or a line of its own.
std::string escape_line(std::string_view text);

}  // namespace iron
