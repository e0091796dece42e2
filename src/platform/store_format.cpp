#include "platform/store_format.h"

#include <algorithm>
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
    if (text_.starts_with(kByteOrderMark)) at_ = kByteOrderMark.size();
    skip_space();
    if (!take('{')) return fail(out, "not a JSON object");
    skip_space();
    if (take('}')) return finish(out);
    for (;;) {
      const std::size_t start = at_;
      if (!member(out)) {
        // Only this entry goes: the reading picks up again after it.
        out.values.erase(key_);  // a later entry replaces an earlier one, as in any JSON reader
        out.dropped.push_back(std::move(key_));
        at_ = start;
        if (!skip_member()) return fail(out, "not valid JSON");
      }
      if (take('}')) return finish(out);
      take(',');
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

  // `"key": value` followed by the `,` or `}` after it (not taken); false when any of it is bad.
  bool member(StoreText& out) {
    key_.clear();
    const std::size_t key_start = at_;
    if (!string_value(&key_)) {
      key_ = raw_string(key_start);
      return false;
    }
    skip_space();
    if (!take(':')) return false;
    skip_space();
    const std::size_t start = at_;
    if (!skip_value()) return false;
    const std::string_view token = text_.substr(start, at_ - start);
    skip_space();
    if (!more() || (peek() != ',' && peek() != '}')) return false;
    std::int32_t value = 0;
    if (!int32_value(token, value)) return false;
    out.values[key_] = value;
    return true;
  }

  // Passes over a bad entry up to the `,` or `}` that ends it at its own depth (not taken); false
  // when the text ends first. Strings are passed over whole, whatever they hold.
  bool skip_member() {
    int depth = 0;
    for (bool in_string = false; more(); ++at_) {
      const char c = peek();
      if (in_string) {
        if (c == '\\') ++at_;
        else if (c == '"') in_string = false;
      } else if (c == '"') {
        in_string = true;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && depth > 0) {
        --depth;
      } else if (depth == 0 && (c == ',' || c == '}')) {
        return true;
      }
    }
    return false;
  }

  // The bytes of a string token that cannot be decoded, for the diagnostic that names it.
  std::string raw_string(std::size_t start) const {
    if (start >= text_.size() || text_[start] != '"') return {};
    const std::size_t end = text_.find('"', start + 1);
    return std::string(text_.substr(start + 1, std::min<std::size_t>(end, text_.size()) - start - 1).substr(0, 64));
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

  static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view text_;
  std::size_t at_ = 0;
  std::string key_;  // of the entry being read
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
