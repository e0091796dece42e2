// The game's readers of outside input, one entry point each: the fuzzers call them with generated
// bytes, and the replay test calls them with every input a fuzzer ever found to crash one.
// Each returns normally for any input; a broken promise aborts.
#pragma once

#include <string_view>

namespace fuzz {

/// The promotion feed as the main menu's reader takes it from the network.
void feed_reader(std::string_view bytes);
/// A downloaded picture, decoded and scaled as the promotions show it.
void picture_decoder(std::string_view bytes);
/// A scene file.
void scene_loader(std::string_view bytes);
/// The settings store file; what it keeps must also survive a save and a reread.
void store_reader(std::string_view bytes);
/// Lines of the script console, run against a small scene.
void console_lines(std::string_view bytes);
/// A recording (--replay), played in a small scene when it reads. Its start must name this build.
void replay_reader(std::string_view bytes);
inline constexpr const char* kFuzzBuild = "ironpolis fuzz";
/// The mesh data of a stored walkable surface (the file less its header), taken in as a scene loads.
void walkable_surface(std::string_view bytes);

}  // namespace fuzz
