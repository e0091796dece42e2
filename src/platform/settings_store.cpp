#include "platform/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <utility>

#include <nlohmann/json.hpp>

namespace iron {

namespace fs = std::filesystem;

namespace {

using Values = std::map<std::string, std::int32_t>;

// What the last failed system call said, after `what` ("cannot write x: No space left on device").
std::string system_error(const std::string& what) { return what + ": " + std::generic_category().message(errno); }

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Shows a key the way it appears in the file, so odd characters cannot break the diagnostic line.
std::string quoted(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool is_int32(const nlohmann::json& value) {
  if (value.is_number_unsigned()) return std::in_range<std::int32_t>(value.get<std::uint64_t>());
  return value.is_number_integer() && std::in_range<std::int32_t>(value.get<std::int64_t>());
}

// Reads the whole file into `bytes`; returns what went wrong, or "" on success.
std::string read_file(const fs::path& file, std::string& bytes) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return system_error("cannot open it");
  char buffer[16384];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (n > 0) bytes.append(buffer, static_cast<std::size_t>(n));
    else if (errno != EINTR) break;
  }
  const std::string problem = n < 0 ? system_error("cannot read it") : "";
  ::close(fd);
  return problem;
}

// Fills `values` from the file's text; returns why the text is unusable, or "" when it is fine.
// On failure `values` is left untouched: a half-read store would look like lost progress.
std::string parse_store(const std::string& bytes, Values& values) {
  if (bytes.empty()) return "the file is empty";
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(bytes);
  } catch (const nlohmann::json::parse_error& e) {
    return "not valid JSON, error at byte " + std::to_string(e.byte);
  }
  if (!j.is_object()) return "not a JSON object";
  Values read;
  for (const auto& [key, value] : j.items()) {
    if (!is_int32(value)) return "the value of " + quoted(key) + " is not a 32-bit integer";
    read[key] = value.get<std::int32_t>();
  }
  values = std::move(read);
  return {};
}

std::string file_text(const Values& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values) j[key] = value;
  return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Replaces `target` with `bytes` so that a crash at any instant leaves the old or the new content:
// the bytes go to a fresh file beside it, reach the disk, and only then are renamed over it.
// A writer killed midway leaves its temporary file behind; nothing ever reads those.
// Returns what went wrong, or "" on success.
std::string replace_file(const fs::path& target, const std::string& bytes) {
  const fs::path folder = folder_of(target);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();
  std::string temp = target.string() + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return system_error("cannot create a file in " + folder.string());
  std::string problem;
  if (!write_all(fd, bytes) || ::fsync(fd) != 0) problem = system_error("cannot write " + temp);
  if (::close(fd) != 0 && problem.empty()) problem = system_error("cannot write " + temp);
  if (problem.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    problem = system_error("cannot replace it with " + temp);
  if (!problem.empty()) {
    ::unlink(temp.c_str());
    return problem;
  }
  // The rename only survives a power cut once the folder is synced. Some file systems cannot sync
  // folders; the new content is in place regardless, so that is not worth a warning.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

fs::path home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) return user->pw_dir;
  return ".";
}

}  // namespace

std::int32_t MemorySettingsStore::get_int(std::string_view key, std::int32_t fallback) const {
  const auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::set_int(std::string_view key, std::int32_t value) {
  if (const auto it = values_.find(key); it != values_.end()) it->second = value;
  else values_.emplace(std::string(key), value);
}

bool MemorySettingsStore::has(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemorySettingsStore::delete_all() { values_.clear(); }

std::map<std::string, std::int32_t> MemorySettingsStore::entries() const { return {values_.begin(), values_.end()}; }

FileSettingsStore::FileSettingsStore(fs::path path, std::ostream& diagnostics)
    : path_(std::move(path)), diagnostics_(diagnostics) {}

std::unique_ptr<FileSettingsStore> FileSettingsStore::open(fs::path path, std::ostream& diagnostics) {
  std::unique_ptr<FileSettingsStore> store(new FileSettingsStore(std::move(path), diagnostics));
  store->load();
  return store;
}

void FileSettingsStore::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec) && !ec) return;  // a first launch
  std::string bytes;
  std::string problem = read_file(path_, bytes);
  Values values;
  if (problem.empty()) problem = parse_store(bytes, values);
  if (problem.empty()) {
    for (const auto& [key, value] : values) values_.set_int(key, value);
    return;
  }
  // Keep the bad file for whoever wants to look at it, and out of the way of the next save.
  const fs::path kept = path_.string() + ".corrupt";
  fs::rename(path_, kept, ec);
  diagnostics_ << "ironpolis: settings store " << path_.string() << " is unusable (" << problem << "); "
               << (ec ? "could not move it aside (" + ec.message() + ")" : "moved it to " + kept.string())
               << ", starting with an empty store\n";
}

void FileSettingsStore::save() {
  const std::string problem = replace_file(path_, file_text(values_.entries()));
  // One line when saving starts to fail, not one per coin picked up.
  if (!problem.empty() && !unsaved_)
    diagnostics_ << "ironpolis: cannot save settings store " << path_.string() << " (" << problem
                 << "); progress is only kept in memory until a save succeeds\n";
  unsaved_ = !problem.empty();
}

std::int32_t FileSettingsStore::get_int(std::string_view key, std::int32_t fallback) const {
  return values_.get_int(key, fallback);
}

void FileSettingsStore::set_int(std::string_view key, std::int32_t value) {
  // The file already holds this value unless an earlier save failed.
  if (!unsaved_ && values_.has(key) && values_.get_int(key, 0) == value) return;
  values_.set_int(key, value);
  save();
}

bool FileSettingsStore::has(std::string_view key) const { return values_.has(key); }

void FileSettingsStore::delete_all() {
  values_.delete_all();
  save();
}

std::map<std::string, std::int32_t> FileSettingsStore::entries() const { return values_.entries(); }

namespace {
// $<variable> when it holds an absolute path (a relative one is ignored, as the freedesktop
// convention asks), else `fallback` under the home folder.
fs::path user_folder(const char* variable, const fs::path& fallback) {
  const char* value = std::getenv(variable);
  return value && *value == '/' ? fs::path(value) : home_folder() / fallback;
}
}  // namespace

fs::path default_store_path() { return user_folder("XDG_DATA_HOME", ".local/share") / "ironpolis" / "store.json"; }

fs::path default_config_folder() { return user_folder("XDG_CONFIG_HOME", ".config") / "ironpolis"; }

}  // namespace iron
