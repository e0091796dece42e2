#include "platform/system_opener.h"

#include <SDL.h>

#include "platform/device.h"

namespace iron {

bool open_with_system(const std::string& url) {
  if (!is_web_url(url)) return false;
  // The library hands the address to the desktop's opener as one argument, without a shell, and
  // reaps what it starts, so the game's own child processes stay its own business.
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace iron
