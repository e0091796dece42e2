// The player's saved progress: coins ("Score"), the unlocked missions ("CurrentLevel", "Level1" …
// "Level20"), owned items and the like, as named 32-bit integers that survive restarts.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace iron {

/// Integer values by key. Keys are case-sensitive UTF-8 text of any length (spaces and the empty
/// key included). Not thread-safe: use a store from the game thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// The value stored under `key`, or `fallback` when there is none.
  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) const = 0;
  /// Stores `value` under `key`; a persistent store saves it by the next flush().
  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual bool has(std::string_view key) const = 0;
  /// Forgets every key; a persistent store saves the empty store by the next flush().
  virtual void delete_all() = 0;
  /// A copy of every key and value, sorted by key (byte order).
  virtual std::map<std::string, std::int32_t> entries() const = 0;
  /// Saves what changed since the last flush, if anything. The runtime calls it once a frame, so a
  /// burst of changes costs one write.
  virtual void flush() {}
  /// True once, after saving has started to fail, so that the player can be told (once).
  virtual bool take_failure_notice() { return false; }
};

/// Keeps the values in memory only; they are gone with the object. For tests and tools.
class MemorySettingsStore final : public SettingsStore {
 public:
  std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
  void set_int(std::string_view key, std::int32_t value) override;
  bool has(std::string_view key) const override;
  void delete_all() override;
  std::map<std::string, std::int32_t> entries() const override;

 private:
  std::map<std::string, std::int32_t, std::less<>> values_;
};

/// Keeps the values in a JSON file (an object of key → integer, one entry a line) that every flush
/// replaces as a whole, atomically and durably: after a crash or power cut the file holds either the
/// old or the new content.
class FileSettingsStore final : public SettingsStore {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  /// A failed save is tried again at the next flush, then after this delay, doubled after every
  /// further failure up to kMaxRetryDelay.
  static constexpr std::chrono::milliseconds kFirstRetryDelay{100};
  static constexpr std::chrono::milliseconds kMaxRetryDelay{10'000};

  /// Opens the store kept at `path`; its folders and the file are only created by the first save.
  /// A missing file is an empty store. Temporary files that killed writers left beside it are
  /// removed. Never fails: the game runs without saving rather than not at all, and every problem
  /// is one line on `diagnostics`, which must outlive the store:
  /// - a path that is not a regular file (a folder, a FIFO, a device) or cannot be read is left
  ///   untouched and the store runs without saving;
  /// - a file that is too large, is not JSON or holds values other than 32-bit integers keeps
  ///   the entries that can be kept; the original is first copied whole to a fresh
  ///   "<path>.corrupt-<time>" file, and when that copy cannot be made the store runs without
  ///   saving rather than overwrite the only copy.
  /// Only temporary files whose writer is gone are removed: a live writer holds a lock on its own.
  /// `clock` paces the retries of failed saves.
  static std::unique_ptr<FileSettingsStore> open(std::filesystem::path path, std::ostream& diagnostics,
                                                 Clock clock = std::chrono::steady_clock::now);
  /// Saves what is still unsaved, whatever the retry delay; a line on the diagnostics when even
  /// that fails, since those changes are then lost.
  ~FileSettingsStore() override;

  const std::filesystem::path& path() const { return path_; }
  /// False when the store runs without saving (see open()).
  bool saving() const { return saving_; }

  std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
  /// Refuses, with a line on the diagnostics, a key that is not valid UTF-8 (it could not be saved
  /// byte for byte) and a new key that would take the file past its size limit.
  void set_int(std::string_view key, std::int32_t value) override;
  bool has(std::string_view key) const override;
  void delete_all() override;
  std::map<std::string, std::int32_t> entries() const override;
  /// When the save fails (disk full, read-only folder) every change stays pending in memory and is
  /// saved by a later flush: the next one, then after growing delays (kFirstRetryDelay doubling up
  /// to kMaxRetryDelay). The failure is reported once (one line) until a save succeeds again.
  void flush() override;
  bool take_failure_notice() override { return std::exchange(notice_due_, false); }

 private:
  FileSettingsStore(std::filesystem::path path, std::ostream& diagnostics, Clock clock);
  void load();
  void keep(const std::string& key, std::int32_t value);
  /// Writes the file now; false (reported once) when that fails.
  bool save();

  std::filesystem::path path_;
  std::ostream& diagnostics_;
  MemorySettingsStore values_;
  std::size_t file_bytes_ = 0;  // an upper bound of the saved file's size
  Clock clock_;
  bool saving_ = true;
  bool dirty_ = false;    // memory holds changes the file lacks, until a save succeeds
  bool failing_ = false;  // the last save failed (reported once)
  bool notice_due_ = false;
  std::chrono::milliseconds retry_delay_{0};
  std::chrono::steady_clock::time_point next_try_{};
};

/// The one game allowed to use a store at a time: an advisory lock (flock) on "<store>.lock"
/// beside it, which holds the holder's process id. The lock goes with the process, however it ends.
class StoreLock {
 public:
  /// Takes the lock of the store at `store` (making its folder and lock file when missing). When
  /// another process holds it, returns nothing and sets `problem` to a sentence naming the holder;
  /// when the lock file cannot be made (a read-only folder) the store is used unlocked and
  /// `problem` stays empty.
  static std::optional<StoreLock> take(const std::filesystem::path& store, std::string& problem);
  StoreLock(StoreLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  StoreLock& operator=(StoreLock&&) = delete;
  ~StoreLock();

 private:
  explicit StoreLock(int fd) : fd_(fd) {}
  int fd_;
};

/// Replaces `target` with `bytes` so that a crash at any instant leaves the old or the new content:
/// the bytes go to a fresh file beside it, reach the disk, and only then are renamed over it.
/// Creates its folders. Returns what went wrong, or "" on success.
std::string replace_file(const std::filesystem::path& target, const std::string& bytes);

/// Where the game keeps its store: $XDG_DATA_HOME/ironpolis/store.json when that variable holds an
/// absolute path, else $HOME/.local/share/ironpolis/store.json. Creates nothing.
std::filesystem::path default_store_path();

/// Where the user's settings files live: $XDG_CONFIG_HOME/ironpolis when that variable holds an
/// absolute path, else $HOME/.config/ironpolis. Creates nothing.
std::filesystem::path default_config_folder();

/// Where the game keeps what it remembers between runs that is neither progress nor settings (the
/// console's history): $XDG_STATE_HOME/ironpolis, else $HOME/.local/state/ironpolis. Creates nothing.
std::filesystem::path default_state_folder();

}  // namespace iron
