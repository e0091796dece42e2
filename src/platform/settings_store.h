// The player's saved progress: coins ("Score"), the unlocked missions ("CurrentLevel", "Level1" …
// "Level20"), owned items and the like, as named 32-bit integers that survive restarts.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

namespace iron {

/// Integer values by key. Keys are case-sensitive UTF-8 text of any length (spaces and the empty
/// key included). Not thread-safe: use a store from the game thread only.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  /// The value stored under `key`, or `fallback` when there is none.
  virtual std::int32_t get_int(std::string_view key, std::int32_t fallback) const = 0;
  /// Stores `value` under `key`; a persistent store saves it before returning.
  virtual void set_int(std::string_view key, std::int32_t value) = 0;
  virtual bool has(std::string_view key) const = 0;
  /// Forgets every key; a persistent store saves the empty store before returning.
  virtual void delete_all() = 0;
  /// A copy of every key and value, sorted by key (byte order).
  virtual std::map<std::string, std::int32_t> entries() const = 0;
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

/// Keeps the values in a JSON file (an object of key → integer, one entry a line) that every change
/// replaces as a whole and atomically: after a crash or power cut the file holds either the old or
/// the new content. Keys that are not valid UTF-8 are saved with U+FFFD in place of the bad bytes.
class FileSettingsStore final : public SettingsStore {
 public:
  /// Opens the store kept at `path`; its folders and the file are only created by the first save.
  /// A missing file is an empty store. A file that cannot be read, is not a JSON object or holds a
  /// value other than a 32-bit integer is moved to "<path>.corrupt" (replacing an older one), with
  /// one line saying why on `diagnostics`, and the store starts empty. Failed saves are also
  /// reported on `diagnostics`, which must outlive the store. Never fails: the game runs without
  /// saving rather than not at all.
  static std::unique_ptr<FileSettingsStore> open(std::filesystem::path path, std::ostream& diagnostics);

  const std::filesystem::path& path() const { return path_; }

  std::int32_t get_int(std::string_view key, std::int32_t fallback) const override;
  /// When the save fails (disk full, read-only folder) the value is still kept in memory and the
  /// next change retries the save with everything; the failure is reported once, not per change.
  void set_int(std::string_view key, std::int32_t value) override;
  bool has(std::string_view key) const override;
  void delete_all() override;
  std::map<std::string, std::int32_t> entries() const override;

 private:
  FileSettingsStore(std::filesystem::path path, std::ostream& diagnostics);
  void load();
  void save();

  std::filesystem::path path_;
  std::ostream& diagnostics_;
  MemorySettingsStore values_;
  bool unsaved_ = false;  // the last save failed: the file lacks changes held in memory
};

/// Where the game keeps its store: $XDG_DATA_HOME/ironpolis/store.json when that variable holds an
/// absolute path, else $HOME/.local/share/ironpolis/store.json. Creates nothing.
std::filesystem::path default_store_path();

/// Where the user's settings files live: $XDG_CONFIG_HOME/ironpolis when that variable holds an
/// absolute path, else $HOME/.config/ironpolis. Creates nothing.
std::filesystem::path default_config_folder();

}  // namespace iron
