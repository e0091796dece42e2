// Making a file just written survive a power cut or, in the browser, a reload and a closed tab.
#pragma once

#include <filesystem>

namespace iron {

/// Called once a file in `folder` has been written (and, when replaced, renamed into place): the
/// file system syncs the folder, so the new name is on the disk; in the browser, where the user's
/// folders live in memory, the saved files are copied to the browser's storage, all of them or
/// none (a save made while a copy runs is copied right after it). Never fails: the file is in
/// place regardless, and a file system that cannot sync folders is not worth a warning.
void make_durable(const std::filesystem::path& folder);

}  // namespace iron
