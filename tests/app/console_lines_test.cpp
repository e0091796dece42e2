// Outside text reaches the console only escaped: one event is one line, and no text can print a
// line of its own that tools would take for the game's.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console_device.h"
#include "platform/log_text.h"

namespace {

using namespace std::string_literals;

TEST(ConsoleLines, EscapeTheBackslashAndEveryControlCharacter) {
  struct Case {
    std::string text, escaped;
  };
  const Case cases[] = {
      {"plain text, ü and ☃", "plain text, ü and ☃"},
      {"1\nurl: https://x.example/", "1\\nurl: https://x.example/"},
      {"a\rb\tc", "a\\rb\\tc"},
      {"C:\\path\\n", "C:\\\\path\\\\n"},  // a literal backslash-n stays apart from a newline
      {"nul\0bell\x07" "del\x7f" "esc\x1b[2J"s, "nul\\x00bell\\x07del\\x7fesc\\x1b[2J"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(iron::escape_line(c.text), c.escaped) << c.escaped;
}

TEST(ConsoleLines, LogUrlAndAdLinesStayOneLineEach) {
  std::ostringstream out;
  app::ConsoleDevice device(out);
  device.log_line("Slider: 1\nurl: https://forged.example/");
  device.open_url("https://a.example/\r\nurl: https://forged.example/");
  device.ad_event("first.default shown\nquit");
  EXPECT_EQ(out.str(),
            "log: Slider: 1\\nurl: https://forged.example/\n"
            "url: https://a.example/\\r\\nurl: https://forged.example/\n"
            "ad: first.default shown\\nquit\n");
  ASSERT_EQ(device.entries().size(), 3u);
  EXPECT_EQ(device.entries()[0].text, "Slider: 1\nurl: https://forged.example/") << "the game keeps the text itself";
}

}  // namespace
