#include "platform/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <system_error>
#include <utility>

#include "platform/durable_storage.h"
#include "platform/game_file.h"
#include "platform/log_text.h"
#include "platform/store_format.h"

namespace iron {

namespace fs = std::filesystem;

namespace {

// What the last failed system call said, after `what` ("cannot write x: No space left on device").
std::string system_error(const std::string& what) { return what + ": " + std::generic_category().message(errno); }

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// The path as a diagnostic shows it: one line whatever the name holds.
std::string shown(const fs::path& path) { return escape_line(path.string()); }

// An upper bound of what one entry adds to the file, so the store never writes a file that it
// would refuse to read back.
std::size_t entry_bytes(std::string_view key) { return quoted_store_key(key).size() + 16; }
constexpr std::size_t kEmptyFileBytes = 4;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error a lazy write may only show here.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads at most `limit` bytes from the start of `fd`; false on a read error.
bool read_start(int fd, std::size_t limit, std::string& bytes) {
  char buffer[16384];
  while (bytes.size() < limit) {
    const ssize_t n = ::pread(fd, buffer, std::min(sizeof buffer, limit - bytes.size()), static_cast<off_t>(bytes.size()));
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

std::string replace_file(const fs::path& target, const std::string& bytes) {
  const fs::path folder = folder_of(target);
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) return "cannot create " + folder.string() + ": " + ec.message();
  std::string temp = target.string() + ".tmp-XXXXXX";
  FileDescriptor fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (fd.get() < 0) return system_error("cannot create a file in " + folder.string());
  // Held until the rename: another start that finds this file sees it is in use, not left over.
  ::flock(fd.get(), LOCK_EX);
  std::string problem;
  if (!write_all(fd.get(), bytes) || ::fsync(fd.get()) != 0) problem = system_error("cannot write " + temp);
  if (!fd.close() && problem.empty()) problem = system_error("cannot write " + temp);
  if (problem.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    problem = system_error("cannot replace it with " + temp);
  if (!problem.empty()) {
    ::unlink(temp.c_str());
    return problem;
  }
  make_durable(folder);
  return {};
}

namespace {

// A writer killed between creating its temporary file and renaming it leaves the file behind. A
// live writer holds a lock on its file, so a file that can be locked is a dead writer's.
void remove_leftover_temps(const fs::path& store) {
  const std::string prefix = store.filename().string() + ".tmp-";
  std::error_code ec;
  for (fs::directory_iterator it(folder_of(store), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix) ||
        it->symlink_status(ec).type() != fs::file_type::regular)
      continue;
    FileDescriptor fd(::open(it->path().c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() >= 0 && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(it->path().c_str());
  }
}

bool copy_contents(int from, int to) {
  char buffer[65536];
  for (off_t at = 0;;) {
    const ssize_t n = ::pread(from, buffer, sizeof buffer, at);
    if (n == 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || !write_all(to, {buffer, static_cast<std::size_t>(n)})) return false;
    at += n;
  }
}

std::string utc_stamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  ::gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  return stamp;
}

// Copies the whole of `source` to a new "<store>.corrupt-<time>" file that replaces nothing.
// Returns the copy's path, or "" with `problem` set.
fs::path copy_aside(int source, const fs::path& store, std::string& problem) {
  const std::string base = store.string() + ".corrupt-" + utc_stamp();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path aside = attempt == 0 ? base : base + "-" + std::to_string(attempt);
    FileDescriptor copy(::open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (copy.get() < 0 && errno == EEXIST) continue;
    if (copy.get() < 0) break;
    const bool ok = copy_contents(source, copy.get());
    if (ok && ::fsync(copy.get()) == 0 && copy.close()) {
      make_durable(folder_of(store));
      return aside;
    }
    problem = system_error("cannot copy it to " + aside.string());
    ::unlink(aside.c_str());
    return {};
  }
  problem = system_error("cannot create a copy beside it");
  return {};
}

std::string dropped_keys_text(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 5;
  std::string text;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) text += (i ? ", " : "") + quoted_store_key(keys[i]);
  if (keys.size() > kShown) text += " and " + std::to_string(keys.size() - kShown) + " more";
  return text;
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

FileSettingsStore::FileSettingsStore(fs::path path, std::ostream& diagnostics, Clock clock)
    : path_(std::move(path)), diagnostics_(diagnostics), file_bytes_(kEmptyFileBytes), clock_(std::move(clock)) {}

FileSettingsStore::~FileSettingsStore() {
  if (saving_ && dirty_ && !save())
    diagnostics_ << "ironpolis: settings store " << shown(path_) << ": the last changes could not be saved\n";
}

std::unique_ptr<FileSettingsStore> FileSettingsStore::open(fs::path path, std::ostream& diagnostics, Clock clock) {
  std::unique_ptr<FileSettingsStore> store(new FileSettingsStore(std::move(path), diagnostics, std::move(clock)));
  store->load();
  return store;
}

void FileSettingsStore::keep(const std::string& key, std::int32_t value) {
  values_.set_int(key, value);
  file_bytes_ += entry_bytes(key);
}

void FileSettingsStore::load() {
  remove_leftover_temps(path_);
  const auto refuse = [this](const std::string& why) {
    saving_ = false;
    diagnostics_ << "ironpolis: settings store " << shown(path_) << " is unusable (" << escape_line(why)
                 << "); leaving it untouched and running without saving\n";
  };
  const GameFile file = read_game_file(path_, kMaxStoreBytes);
  std::string problem;
  switch (file.status) {
    case GameFile::Status::kMissing:
      return;  // a first launch
    case GameFile::Status::kNotRegular:
    case GameFile::Status::kUnreadable:
      return refuse(file.problem);
    case GameFile::Status::kTooLarge:
      problem = file.problem;
      break;
    case GameFile::Status::kRead: {
      StoreText text = read_store_text(file.bytes);
      for (const auto& [key, value] : text.values) keep(key, value);
      problem = text.syntax_error;
      if (!text.dropped.empty())
        problem += (problem.empty() ? "" : "; ") + std::string("bad entries dropped: ") + dropped_keys_text(text.dropped);
    }
  }
  if (problem.empty()) return;

  // The next save rewrites the file with what was kept, so the original goes aside first.
  std::string copy_problem;
  const fs::path aside = copy_aside(file.fd, path_, copy_problem);
  diagnostics_ << "ironpolis: settings store " << shown(path_) << " is damaged (" << problem << "); kept "
               << values_.entries().size() << " entries; ";
  if (aside.empty()) {
    saving_ = false;
    diagnostics_ << escape_line(copy_problem) << ", so running without saving rather than lose it\n";
  } else {
    dirty_ = true;
    diagnostics_ << "the original is in " << shown(aside) << "\n";
  }
}

void FileSettingsStore::flush() {
  if (!saving_ || !dirty_) return;
  const auto now = clock_();
  if (failing_ && now < next_try_) return;
  if (save()) return;
  // The next frame tries again, then ever more seldom: a full disk is not written at every frame.
  next_try_ = now + retry_delay_;
  retry_delay_ = std::clamp(retry_delay_ * 2, kFirstRetryDelay, kMaxRetryDelay);
}

bool FileSettingsStore::save() {
  const std::string problem = replace_file(path_, store_file_text(values_.entries()));
  if (problem.empty()) {
    dirty_ = failing_ = false;
    retry_delay_ = {};
    return true;
  }
  // One line when saving starts to fail, not one per coin picked up.
  if (!failing_) {
    diagnostics_ << "ironpolis: cannot save settings store " << shown(path_) << " (" << escape_line(problem)
                 << "); progress is kept in memory and saved as soon as that works again\n";
    notice_due_ = true;
  }
  failing_ = true;
  return false;
}

std::int32_t FileSettingsStore::get_int(std::string_view key, std::int32_t fallback) const {
  return values_.get_int(key, fallback);
}

void FileSettingsStore::set_int(std::string_view key, std::int32_t value) {
  if (!is_valid_store_key(key)) {
    diagnostics_ << "ironpolis: settings store refused the key " << quoted_store_key(key)
                 << ": it is not valid UTF-8\n";
    return;
  }
  if (values_.has(key)) {
    if (values_.get_int(key, 0) == value) return;  // unchanged, or already pending
  } else {
    if (file_bytes_ + entry_bytes(key) > kMaxStoreBytes) {
      diagnostics_ << "ironpolis: settings store refused the key " << quoted_store_key(key)
                   << ": the store is full\n";
      return;
    }
    file_bytes_ += entry_bytes(key);
  }
  values_.set_int(key, value);
  dirty_ = true;
}

bool FileSettingsStore::has(std::string_view key) const { return values_.has(key); }

void FileSettingsStore::delete_all() {
  values_.delete_all();
  file_bytes_ = kEmptyFileBytes;
  dirty_ = true;
}

std::map<std::string, std::int32_t> FileSettingsStore::entries() const { return values_.entries(); }

std::optional<StoreLock> StoreLock::take(const fs::path& store, std::string& problem) {
  problem.clear();
  const fs::path file = store.string() + ".lock";
  std::error_code ignored;
  fs::create_directories(folder_of(store), ignored);
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (fd < 0) return StoreLock(-1);  // nowhere to lock: the store itself will say it cannot save
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    std::string holder;
    read_start(fd, 32, holder);
    ::close(fd);
    holder.erase(std::find_if(holder.begin(), holder.end(), [](char c) { return c < '0' || c > '9'; }), holder.end());
    problem = "the settings store " + shown(store) + " is in use by another Ironpolis (" +
              (holder.empty() ? std::string("process unknown") : "process " + holder) + "); close that one first";
    return std::nullopt;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Only the name a second game shows depends on this; the lock holds regardless.
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);
  return StoreLock(fd);
}

StoreLock::~StoreLock() {
  if (fd_ >= 0) ::close(fd_);
}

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

fs::path default_state_folder() { return user_folder("XDG_STATE_HOME", ".local/state") / "ironpolis"; }

}  // namespace iron
