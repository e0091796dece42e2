#include "platform/store_format.h"

#include <charconv>

#include <nlohmann/json.hpp>

namespace iron {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A hand-written scanner rather than a JSON library: the library stops at the first number it
// cannot hold (1e400) and builds nested values recursively; here both only drop one entry.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  StoreText read() {
    StoreText out;
    skip_space();
    if (!take('{')) return fail(out, "not a JSON object");
    skip_space();
    if (take('}')) return finish(out);
    for (;;) {
      std::string key;
      if (!string_value(&key)) return fail(out, "not valid JSON");
      skip_space();
      if (!take(':')) return fail(out, "not valid JSON");
      skip_space();
      const std::size_t start = at_;
      if (!skip_value()) return fail(out, "not valid JSON");
      std::int32_t value = 0;
      if (int32_value(text_.substr(start, at_ - start), value)) {
        out.values[key] = value;
      } else {
        out.values.erase(key);  // a later entry replaces an earlier one, as in any JSON reader
        out.dropped.push_back(std::move(key));
      }
      skip_space();
      if (take('}')) return finish(out);
      if (!take(',')) return fail(out, "not valid JSON");
      skip_space();
    }
  }

 private:
  StoreText& finish(StoreText& out) {
    skip_space();
    return at_ == text_.size() ? out : fail(out, "not valid JSON");
  }
  StoreText& fail(StoreText& out, const char* what) {
    out.syntax_error = text_.empty() ? std::string("the file is empty")
                                     : std::string(what) + ", error at byte " + std::to_string(at_ + 1);
    return out;
  }

  bool more() const { return at_ < text_.size(); }
  char peek() const { return text_[at_]; }
  bool take(char c) {
    if (!more() || peek() != c) return false;
    ++at_;
    return true;
  }
  void skip_space() {
    while (more() && is_space(peek())) ++at_;
  }

  // A string token; decoded into `decoded` when given (escapes resolved, UTF-8 checked).
  bool string_value(std::string* decoded) {
    const std::size_t start = at_;
    if (!take('"')) return false;
    while (more() && peek() != '"') {
      if (static_cast<unsigned char>(peek()) < 0x20) return false;
      if (peek() == '\\' && ++at_ == text_.size()) return false;
      ++at_;
    }
    if (!take('"')) return false;
    if (!decoded) return true;
    try {
      *decoded = nlohmann::json::parse(text_.substr(start, at_ - start)).get<std::string>();
      return true;
    } catch (const nlohmann::json::exception&) {
      at_ = start;
      return false;
    }
  }

  bool literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  bool number() {
    const std::size_t start = at_;
    take('-');
    if (take('0')) {
    } else if (more() && is_digit(peek())) {
      while (more() && is_digit(peek())) ++at_;
    } else {
      return false;
    }
    if (take('.')) {
      if (!more() || !is_digit(peek())) return false;
      while (more() && is_digit(peek())) ++at_;
    }
    if (take('e') || take('E')) {
      if (!take('+')) take('-');
      if (!more() || !is_digit(peek())) return false;
      while (more() && is_digit(peek())) ++at_;
    }
    return at_ > start;
  }

  // Any JSON value, nested to any depth, passed over with a counter instead of recursion.
  bool skip_value() {
    std::string closers;  // the brackets still open, innermost last
    do {
      if (!more()) return false;
      const char c = peek();
      if (c == '{' || c == '[') {
        closers += c == '{' ? '}' : ']';
        ++at_;
        skip_space();
        if (take(closers.back())) closers.pop_back();
        else if (c == '{' && !member_key()) return false;
        else continue;
      } else if (!(c == '"' ? string_value(nullptr) : literal("true") || literal("false") || literal("null") || number())) {
        return false;
      }
      // After a value: close what it ends, or move on to the next element.
      for (skip_space(); !closers.empty(); skip_space()) {
        if (take(closers.back())) {
          closers.pop_back();
        } else if (take(',')) {
          skip_space();
          if (closers.back() == '}' && !member_key()) return false;
          break;
        } else {
          return false;
        }
      }
    } while (!closers.empty());
    return true;
  }

  // `"key" :` inside a nested object.
  bool member_key() {
    if (!string_value(nullptr)) return false;
    skip_space();
    if (!take(':')) return false;
    skip_space();
    return true;
  }

  // Only a plain integer within 32 bits counts; 1.0, 1e2 and 401 digits are all bad values.
  static bool int32_value(std::string_view token, std::int32_t& value) {
    while (!token.empty() && is_space(token.back())) token.remove_suffix(1);
    const char* end = token.data() + token.size();
    const auto [stop, error] = std::from_chars(token.data(), end, value);
    return error == std::errc() && stop == end;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

StoreText read_store_text(std::string_view text) { return Scanner(text).read(); }

std::string store_file_text(const std::map<std::string, std::int32_t>& values) {
  nlohmann::json j = nlohmann::json::object();
  for (const auto& [key, value] : values) j[key] = value;
  return j.dump(2) + "\n";
}

bool is_valid_store_key(std::string_view key) {
  try {
    (void)nlohmann::json(key).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string quoted_store_key(std::string_view key) {
  return nlohmann::json(key).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

}  // namespace iron
