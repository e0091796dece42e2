#include "platform/durable_storage.h"

#include <fcntl.h>
#include <unistd.h>

namespace iron {

void make_durable(const std::filesystem::path& folder) {
  // A new name only survives a power cut once its folder is synced.
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace iron
