// Hands a web address to the desktop's opener (its browser or store), without a shell.
#pragma once

#include <string>

namespace iron {

/// Starts the system opener with `url` as its one argument and does not wait for it. Only http and
/// https URLs are passed on; returns false for anything else or when no opener could be started.
bool open_with_system(const std::string& url);

}  // namespace iron
