// make_durable in the browser: the user's home folder is kept in IndexedDB (see home_storage.js,
// which restores it before the game starts) and copied there after every save.
#include <emscripten.h>

#include "platform/durable_storage.h"

namespace iron {

void make_durable(const std::filesystem::path&) { EM_ASM(Module.ironpolisStoreHome()); }

}  // namespace iron
