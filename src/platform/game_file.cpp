/*
 * Opens a path, checks the opened descriptor rather than the path, so the thing checked is the
 * thing read, and then reads it under a byte cap. The result carries either the bytes or a status
 * and a problem text. It also owns the descriptor, which stays open after a successful read and
 * after a refusal for size, passes along on moves and is closed by the destructor.
 */
#include "platform/game_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <utility>

#include "platform/log_text.h"

namespace iron {

namespace {

// An empty result means a regular file; non_file_kind passes it on as its own "nothing to report".
std::string kind_of(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "something else";
}

// The shifts round down: 8 << 20 gives "8 MB", 64 << 10 gives "64 KB".
std::string megabytes(std::size_t bytes) {
  return bytes >= (std::size_t{1} << 20) ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes >> 10) + " KB";
}

}  // namespace

// Leaving -1 behind keeps the moved-from object's destructor from closing the descriptor now owned
// here.
GameFile::GameFile(GameFile&& other) noexcept
    : status(other.status),
      path(std::move(other.path)),
      bytes(std::move(other.bytes)),
      problem(std::move(other.problem)),
      fd(std::exchange(other.fd, -1)) {}

GameFile& GameFile::operator=(GameFile&& other) noexcept {
  if (this != &other) {
    if (fd >= 0) ::close(fd);
    status = other.status;
    path = std::move(other.path);
    bytes = std::move(other.bytes);
    problem = std::move(other.problem);
    fd = std::exchange(other.fd, -1);
  }
  return *this;
}

GameFile::~GameFile() {
  if (fd >= 0) ::close(fd);
}

std::string GameFile::error() const { return escape_line(path.string()) + ": " + problem; }

GameFile read_game_file(const std::filesystem::path& path, std::size_t cap) {
  GameFile file;
  file.path = path;
  // Moves `file` out, so each call must be returned at once.
  const auto refuse = [&](GameFile::Status status, const std::string& why) {
    file.status = status;
    file.problem = why;
    return std::move(file);
  };
  // Non-blocking, so that opening a FIFO with no writer returns at once instead of waiting.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return refuse(GameFile::Status::kMissing, "no such file");
    return refuse(GameFile::Status::kUnreadable, "cannot open it: " + std::generic_category().message(error));
  }
  struct stat about {};
  file.fd = fd;
  if (::fstat(fd, &about) != 0)
    return refuse(GameFile::Status::kUnreadable, "cannot read it: " + std::generic_category().message(errno));
  if (!S_ISREG(about.st_mode)) {
    ::close(std::exchange(file.fd, -1));
    return refuse(GameFile::Status::kNotRegular, "not a regular file (" + kind_of(about.st_mode) + ")");
  }
  const std::string too_large = "larger than " + megabytes(cap);
  if (static_cast<std::uintmax_t>(about.st_size) > cap) return refuse(GameFile::Status::kTooLarge, too_large);
  // One read of at most the cap and a byte, whatever the size said: a file may grow meanwhile.
  file.bytes.resize(static_cast<std::size_t>(about.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    // The spare byte lets a file of 100 bytes fill 100 of 101, so the next read returns 0 and ends
    // the loop without growing. A reported size of 0 starts at 1 byte, then grows to 4098 if the
    // cap allows.
    if (done == file.bytes.size()) {
      if (done > cap) break;
      file.bytes.resize(std::min(cap + 1, done * 2 + 4096));
    }
    // Explicit offsets leave the descriptor's own position at the start for a later reader.
    const ssize_t n = ::pread(fd, file.bytes.data() + done, file.bytes.size() - done, static_cast<off_t>(done));
    if (n == 0) break;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return refuse(GameFile::Status::kUnreadable, "cannot read it: " + std::generic_category().message(errno));
    done += static_cast<std::size_t>(n);
  }
  file.bytes.resize(done);
  if (done > cap) {
    file.bytes.clear();
    return refuse(GameFile::Status::kTooLarge, too_large);
  }
  file.status = GameFile::Status::kRead;
  return file;
}

// A failed stat also yields "".
std::string non_file_kind(const std::filesystem::path& path) {
  struct stat about {};
  return ::stat(path.c_str(), &about) == 0 ? kind_of(about.st_mode) : std::string();
}

}  // namespace iron
