// LineEditor in the browser: a page has no terminal, so there is never a line to read; the page's
// console (ironpolis.run) takes the commands instead.
#include "platform/terminal/line_editor.h"

namespace iron {

LineEditor::LineEditor(std::string prompt, std::vector<std::string>, std::filesystem::path history_file)
    : prompt_(std::move(prompt)), history_file_(std::move(history_file)) {}

LineEditor::~LineEditor() = default;

std::optional<std::string> LineEditor::read() { return std::nullopt; }

bool LineEditor::interrupted() const { return false; }

}  // namespace iron
