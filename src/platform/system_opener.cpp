#include "platform/system_opener.h"

#include <signal.h>
#include <spawn.h>

#include "platform/device.h"

extern char** environ;

namespace iron {

bool open_with_system(const std::string& url) {
  if (!is_web_url(url)) return false;
  // The opener outlives this call; ignoring SIGCHLD lets the system reap it without a zombie.
  static const bool reaped_by_system = [] {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    return sigaction(SIGCHLD, &ignore, nullptr) == 0;
  }();
  (void)reaped_by_system;
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  return posix_spawnp(&pid, argv[0], nullptr, nullptr, argv, environ) == 0;
}

}  // namespace iron
