// Every file the game reads (scenes, the walkable surface, settings, ads, the console's history,
// scripts, recordings, the store) is opened one way: whatever the path turns out to be (a FIFO, a device, a
// folder, a file that never ends), opening it neither blocks nor reads without bound.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace iron {

/// How much of each kind of file the game reads at most. Beyond these a file is refused unread:
/// the largest shipped file is a 0.55 MB scene.
inline constexpr std::size_t kMaxSceneBytes = std::size_t{8} << 20;             // scenes, the build order
inline constexpr std::size_t kMaxWalkableSurfaceBytes = std::size_t{8} << 20;   // a scene's .navmesh
inline constexpr std::size_t kMaxSettingsBytes = std::size_t{1} << 20;          // settings.json, ads.json
inline constexpr std::size_t kMaxHistoryBytes = std::size_t{1} << 20;           // the console's history
inline constexpr std::size_t kMaxScriptBytes = std::size_t{64} << 20;           // a script, named or piped
inline constexpr std::size_t kMaxScriptLineBytes = std::size_t{64} << 10;       // one line of a script
inline constexpr std::size_t kMaxRecordingBytes = std::size_t{64} << 20;        // a recorded session

/// A file read whole, or why not.
struct GameFile {
  enum class Status {
    kRead,        ///< `bytes` holds the whole file
    kMissing,     ///< there is no such file
    kNotRegular,  ///< a folder, FIFO, socket or device
    kTooLarge,    ///< larger than the cap: nothing was read
    kUnreadable,  ///< it could not be opened or read (permissions, an I/O error)
  };
  Status status = Status::kMissing;
  std::filesystem::path path;
  std::string bytes;
  /// When not read, what is wrong ("not a regular file (a FIFO)", "larger than 8 MB").
  std::string problem;
  /// The open file when it is a regular one (also when too large), for a caller that needs more
  /// of it (the store copies a damaged file aside); -1 otherwise. Closed with the object.
  int fd = -1;

  bool read() const { return status == Status::kRead; }
  /// "<path>: <problem>", one line whatever the path holds.
  std::string error() const;
  GameFile() = default;
  GameFile(GameFile&& other) noexcept;
  GameFile& operator=(GameFile&& other) noexcept;
  ~GameFile();
};

/// Opens `path` without blocking, refuses anything but a regular file (after symbolic links), and
/// reads it with one bounded read of at most `cap` bytes (a file that grows meanwhile is cut
/// there and counts as too large).
GameFile read_game_file(const std::filesystem::path& path, std::size_t cap);

/// What kind of thing `path` is when it is no regular file ("a folder", "a FIFO", "a device",
/// "a socket"); "" for a regular file or when there is nothing there.
std::string non_file_kind(const std::filesystem::path& path);

}  // namespace iron
