#include "mission/Story_typing.h"

namespace game {

namespace {
// Bytes of the UTF-8 character starting at `text[at]`; a stray byte counts as one letter.
std::size_t letter_length(const std::string& text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t n = 1;
  while (n < length && at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) ++n;
  return n;
}
}  // namespace

iron::Sequence type_out(iron::Ref<iron::Text> target, std::string text, float pause, std::function<void()> on_letter) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t n = letter_length(text, at);
    if (target) target->text += text.substr(at, n);
    at += n;
    if (on_letter) on_letter();
    co_await iron::wait_seconds(pause);
  }
}

}  // namespace game
