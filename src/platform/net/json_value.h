// The JSON reader for documents the game downloads: a parsed tree with look-up by key and by
// index, element counts and the text of a value. Every failure is a JsonError, so a reader can
// stop at the first thing a document lacks.
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace iron {

class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A node of a parsed document; copies share the document.
class JsonValue {
 public:
  /// Documents longer than this are refused unparsed: a feed is a few kilobytes, and a parsed
  /// tree takes many times its text's memory.
  static constexpr std::size_t kMaxBytes = std::size_t{1} << 20;

  /// Parses `text`; throws JsonError with the parser's message.
  static JsonValue parse(std::string_view text);

  /// The member `key` of an object; throws when this is no object or lacks the key.
  JsonValue operator[](std::string_view key) const;
  /// Element `index` of an array; throws when this is no array or the index is outside it.
  JsonValue operator[](std::size_t index) const;
  /// Elements of an array or members of an object; throws for anything else.
  std::size_t size() const;
  /// A string as itself, a number as its decimal text; throws for objects, arrays, booleans and null.
  std::string text() const;

 private:
  JsonValue(std::shared_ptr<const nlohmann::json> root, const nlohmann::json* node, std::string path)
      : root_(std::move(root)), node_(node), path_(std::move(path)) {}

  std::shared_ptr<const nlohmann::json> root_;
  const nlohmann::json* node_;
  std::string path_;  // where this node is, for messages: games[2].icon
};

/// The whole of `text` as a decimal 32-bit integer; throws JsonError naming `what` otherwise.
int parse_decimal(const std::string& text, std::string_view what);

}  // namespace iron
