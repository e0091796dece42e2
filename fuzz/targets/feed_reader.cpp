#include <fstream>
#include <sstream>

#include "promo/CallForData.h"
#include "targets/offline_game.h"
#include "targets/targets.h"

namespace fuzz {

void feed_reader(std::string_view bytes) {
  static const std::string menu = [] {
    std::ifstream in(std::string(IRONPOLIS_TEST_DATA) + "/promo/scenes/PromoMenu.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }();
  auto game = offline_game("PromoMenu", menu);
  game->get<game::CallForData>("Promo").Processjson(std::string(bytes));
  game->frames(3);  // the pictures it asks for fail and get the placeholder
}

}  // namespace fuzz
