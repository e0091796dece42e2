/*
 * Walks a downloaded document by value: parsing builds one immutable tree, and each look-up
 * returns a new JsonValue pointing at a node inside it. Every such value also holds the root, so a
 * node stays valid after the value it came from is gone. The path grows with each look-up and
 * serves only the error messages.
 */
#include "platform/net/json_value.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "platform/log_text.h"

namespace iron {

JsonValue JsonValue::parse(std::string_view text) {
  if (text.size() > kMaxBytes) throw JsonError("document larger than " + std::to_string(kMaxBytes) + " bytes");
  try {
    auto root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    // Taken before the move empties `root`; the tree itself stays where it is.
    const nlohmann::json* node = root.get();
    return JsonValue(std::move(root), node, "document");
  } catch (const nlohmann::json::exception& e) {
    throw JsonError(e.what());
  }
}

JsonValue JsonValue::operator[](std::string_view key) const {
  // The root's name is dropped before a key: "games", then "games[2]", then "games[2].icon".
  const std::string where = path_ == "document" ? std::string(key) : path_ + "." + std::string(key);
  if (!node_->is_object()) throw JsonError(path_ + " is not an object, so it has no key " + std::string(key));
  const auto it = node_->find(std::string(key));
  if (it == node_->end()) throw JsonError("missing key " + where);
  return JsonValue(root_, &*it, where);
}

JsonValue JsonValue::operator[](std::size_t index) const {
  const std::string where = path_ + "[" + std::to_string(index) + "]";
  if (!node_->is_array()) throw JsonError(path_ + " is not a list");
  if (index >= node_->size()) throw JsonError("no element " + where);
  return JsonValue(root_, &(*node_)[index], where);
}

std::size_t JsonValue::size() const {
  if (!node_->is_array() && !node_->is_object()) throw JsonError(path_ + " is not a list");
  return node_->size();
}

std::string JsonValue::text() const {
  if (node_->is_string()) return node_->get<std::string>();
  if (node_->is_number()) return node_->dump();
  throw JsonError(path_ + " is not a text or a number");
}

int parse_decimal(const std::string& text, std::string_view what) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, value);
  // "12px" parses as 12 but stops early, so it is refused, as are "+5", " 5" and 2147483648.
  if (ec != std::errc() || stop != end || text.empty())
    throw JsonError(std::string(what) + " is not an integer: \"" + excerpt(text) + "\"");
  return value;
}

}  // namespace iron
