/*
 * Turns a recorded session into lines of JSON and back. RecordingWriter puts out the start and
 * then one array per entry through entry_value; read_recording takes the first line as the start
 * and hands the others to read_entry. Both directions share the two tag tables, but the order of
 * values within an entry is written out twice and has to be kept alike in entry_value and
 * read_entry. LineReader checks types and ranges while reading and puts the line number into the
 * error.
 */
#include "app/recording.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/script_console.h"
#include "platform/game_file.h"
#include "platform/store_format.h"

namespace app {

namespace {

using nlohmann::json;
using Kind = RecordedEntry::Kind;
using Input = iron::TakenInput::Kind;

// Bounds a replay keeps to, so a damaged file can neither hang a frame nor put an absurd number
// into the world: a frame steps at most a second (the window caps its own at 0.1 s, --fps is at
// least 1), points lie within the console's coordinate bounds.
constexpr double kMaxFrameSeconds = 1.0;
constexpr double kMaxCoordinate = 1e6;
constexpr double kMaxScreen = 1e5;

// The writer looks up the tag by kind and the reader the kind by tag. entry_value uses the row it
// finds without a check, so a new input kind needs its row here before it is written.
constexpr struct {
  Input kind;
  const char* tag;
} kInputTags[] = {
    {Input::kFingerDown, "finger-down"}, {Input::kTouchDown, "touch-down"}, {Input::kMove, "move"},
    {Input::kUp, "up"},                  {Input::kWheel, "wheel"},          {Input::kKeyDown, "key-down"},
    {Input::kKeyUp, "key-up"},           {Input::kAxis, "axis"},            {Input::kFocusLost, "focus-lost"},
};

// kInput has no row: read_entry searches kInputTags first and only then this table, so a tag must
// not stand in both.
constexpr struct {
  Kind kind;
  const char* tag;
} kTags[] = {
    {Kind::kScreen, "screen"}, {Kind::kHttp, "http"},           {Kind::kPicture, "picture"},
    {Kind::kReachable, "reachable"}, {Kind::kAd, "ad"},         {Kind::kCommand, "command"},
    {Kind::kAutopilot, "autopilot"}, {Kind::kAutopilotEnd, "autopilot-end"}, {Kind::kFrame, "frame"},
    {Kind::kEnd, "end"},
};

const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Joins three bytes into a 24-bit number and cuts it into four six-bit places, filling a short
// last group with zero bytes. "Hi" is 0x48 0x69, so the chunk is 0x486900, the places are 18, 6
// and 36, and the text is "SGk=".
std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    std::uint32_t chunk = 0;
    // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and its
    // ones would overwrite the bytes already in the chunk.
    for (std::size_t k = 0; k < 3; ++k) chunk = chunk << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
    // n bytes fill n + 1 places, so one byte leaves two '=' and two bytes leave one.
    for (std::size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(chunk >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// Undoes base64, and gives nullopt for a length that is no multiple of four, a character outside
// the alphabet or a '=' out of place. An empty text is valid and gives an empty string.
std::optional<std::string> from_base64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    std::uint32_t chunk = 0;
    int padding = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char c = text[i + k];
      // strchr also matches the closing NUL of the alphabet, so a NUL in the text is sorted out
      // first; it would otherwise count as value 64.
      const char* at = c ? std::strchr(kBase64, c) : nullptr;
      // Padding only closes the last group, and only its last one or two places.
      if (c == '=' && i + 4 == text.size() && k >= 2 && (k == 3 || text[i + 3] == '=')) {
        ++padding;
      } else if (!at || padding) {
        return std::nullopt;
      }
      chunk = chunk << 6 | (at ? static_cast<std::uint32_t>(at - kBase64) : 0);
    }
    for (int k = 0; k < 3 - padding; ++k) out += static_cast<char>((chunk >> (16 - 8 * k)) & 0xff);
  }
  return out;
}

json text_value(const std::string& text) {
  if (iron::is_valid_store_key(text)) return text;  // valid UTF-8
  // Bytes that are not valid UTF-8 cannot stay a plain string, because dump() throws on them.
  return {{"bytes", base64(text)}};
}

/// Reads one line's values, naming what is wrong.
class LineReader {
 public:
  LineReader(const json& value, std::size_t line) : value_(value), line_(line) {}

  [[noreturn]] void fail(const std::string& what) const {
    throw RecordingError("line " + std::to_string(line_) + ": " + what);
  }
  const json& at(std::size_t i) const {
    if (!value_.is_array() || i >= value_.size()) fail("too few values");
    return value_[i];
  }
  // n counts the tag, so ["wheel", 1, 2] fails expect_size(4) with "wheel takes 3 values".
  // read_entry calls this before it reads the values, since indexing a const array past its end is
  // not checked.
  void expect_size(std::size_t n) const {
    if (value_.size() != n) fail(std::string(value_[0].get_ref<const std::string&>()) + " takes " + std::to_string(n - 1) + " values");
  }
  // Takes both forms that text_value writes. Bytes that do not decode end in the same error as a
  // value of another type.
  std::string text(const json& v, const char* what) const {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_object() && v.size() == 1 && v.contains("bytes") && v["bytes"].is_string())
      if (auto bytes = from_base64(v["bytes"].get_ref<const std::string&>())) return *bytes;
    fail(std::string(what) + " must be a text");
  }
  double number(const json& v, const char* what, double min, double max) const {
    if (!v.is_number()) fail(std::string(what) + " must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < min || d > max)
      fail(std::string(what) + " must lie in " + format_number(min) + " … " + format_number(max));
    return d;
  }
  // Read as signed, 18446744073709551615 would turn into -1 and pass for a store value, so an
  // unsigned number is compared with max first. A number written with a fraction, such as 1.0, is
  // refused even though its value is whole.
  std::int64_t whole(const json& v, const char* what, std::int64_t min, std::int64_t max) const {
    if (!v.is_number_integer()) fail(std::string(what) + " must be a whole number");
    // Unsigned values beyond the signed range are out of every range here.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(max)) fail(std::string(what) + " is out of range");
    const auto n = v.get<std::int64_t>();
    if (n < min || n > max) fail(std::string(what) + " is out of range");
    return n;
  }
  std::map<std::string, std::int32_t> store(const json& v) const {
    if (!v.is_object()) fail("a store must be an object of whole numbers");
    std::map<std::string, std::int32_t> out;
    for (auto& [key, value] : v.items())
      out[key] = static_cast<std::int32_t>(whole(value, "a store value", INT32_MIN, INT32_MAX));
    return out;
  }

 private:
  // A reference: the parsed line has to outlive the reader, as it does where read_start and
  // read_entry build one on their argument.
  const json& value_;
  std::size_t line_;
};

// The marker and version come first, so a file of another version is refused for that and not for
// a field it lacks. The build is compared before the remaining values are read.
RecordingStart read_start(const json& j, const std::string& build) {
  const LineReader r(j, 1);
  if (!j.is_object() || j.value("recording", json()) != "ironpolis") r.fail("not an ironpolis recording");
  if (!j.contains("version") || !j["version"].is_number_integer()) r.fail("no format version");
  if (j["version"] != kRecordingVersion)
    throw RecordingError("a recording of format version " + j["version"].dump() + "; this build plays version " +
                         std::to_string(kRecordingVersion));
  // Indexing a const object by a key it lacks is not checked, so all six are confirmed before the
  // first is read.
  for (const char* key : {"build", "seed", "scene", "fps", "settings", "store"})
    if (!j.contains(key)) r.fail(std::string("the start has no ") + key);
  RecordingStart start;
  start.build = r.text(j["build"], "build");
  if (start.build != build)
    throw RecordingError("recorded by " + start.build + "; this is " + build +
                         ", and only the build that made a recording plays it to the same end");
  start.seed = static_cast<std::uint32_t>(r.whole(j["seed"], "seed", 0, UINT32_MAX));
  start.scene = r.text(j["scene"], "scene");
  start.fps = r.number(j["fps"], "fps", 1, 1000);
  if (!j["settings"].is_array()) r.fail("settings must be a list of [key, value]");
  for (const json& pair : j["settings"]) {
    if (!pair.is_array() || pair.size() != 2) r.fail("settings must be a list of [key, value]");
    start.settings.emplace_back(r.text(pair[0], "a setting's key"), r.text(pair[1], "a setting's value"));
  }
  start.store = r.store(j["store"]);
  return start;
}

// Finds the tag in one of the two tables, then reads the values by position as its kind lays them
// out. Fields of other kinds keep the defaults of RecordedEntry.
RecordedEntry read_entry(const json& j, std::size_t line) {
  const LineReader r(j, line);
  if (!j.is_array() || j.empty() || !j[0].is_string()) r.fail("an entry is a list that starts with its name");
  const std::string& tag = j[0].get_ref<const std::string&>();
  RecordedEntry e;
  for (auto& t : kInputTags) {
    if (tag != t.tag) continue;
    e.kind = Kind::kInput;
    e.input.kind = t.kind;
    switch (t.kind) {
      case Input::kFingerDown:
      case Input::kTouchDown:
      case Input::kMove:
      case Input::kUp:
        r.expect_size(4);
        e.input.name = r.text(j[1], "the pointer");
        // The float was widened to double exactly and dump() prints enough digits to get that
        // double back, so this cast restores the same float.
        e.input.x = float(r.number(j[2], "x", -kMaxCoordinate, kMaxCoordinate));
        e.input.y = float(r.number(j[3], "y", -kMaxCoordinate, kMaxCoordinate));
        break;
      case Input::kWheel:
        r.expect_size(4);
        e.input.x = float(r.number(j[1], "x", -kMaxCoordinate, kMaxCoordinate));
        e.input.y = float(r.number(j[2], "y", -kMaxCoordinate, kMaxCoordinate));
        e.input.value = float(r.number(j[3], "notches", -kMaxCoordinate, kMaxCoordinate));
        break;
      case Input::kKeyDown:
      case Input::kKeyUp:
        r.expect_size(2);
        e.input.name = r.text(j[1], "the key");
        break;
      case Input::kAxis:
        r.expect_size(3);
        e.input.name = r.text(j[1], "the axis");
        e.input.value = float(r.number(j[2], "the axis value", -1, 1));
        break;
      case Input::kFocusLost: r.expect_size(1); break;
    }
    return e;
  }
  const auto known = std::find_if(std::begin(kTags), std::end(kTags), [&](auto& t) { return tag == t.tag; });
  if (known == std::end(kTags)) r.fail("unknown entry " + tag);
  e.kind = known->kind;
  switch (e.kind) {
    case Kind::kScreen:
      r.expect_size(6);
      e.screen.scale = float(r.number(j[1], "the scale", 1e-3, kMaxScreen));
      e.screen.area = {float(r.number(j[2], "x", -kMaxScreen, kMaxScreen)), float(r.number(j[3], "y", -kMaxScreen, kMaxScreen)),
                       float(r.number(j[4], "the width", 1, kMaxScreen)), float(r.number(j[5], "the height", 1, kMaxScreen))};
      break;
    case Kind::kHttp:
      r.expect_size(6);
      e.number = std::uint64_t(r.whole(j[1], "the request number", 0, INT64_MAX));
      e.text = r.text(j[2], "the address");
      e.status = int(r.whole(j[3], "the status", 0, 999));
      e.body = r.text(j[4], "the body");
      e.error = r.text(j[5], "the error");
      break;
    case Kind::kPicture:
      r.expect_size(2);
      e.number = std::uint64_t(r.whole(j[1], "the picture number", 0, INT64_MAX));
      break;
    case Kind::kReachable:
      r.expect_size(2);
      if (!j[1].is_boolean()) r.fail("reachable takes true or false");
      e.reachable = j[1].get<bool>();
      break;
    case Kind::kAd:
    case Kind::kCommand:
      r.expect_size(2);
      e.text = r.text(j[1], "the line");
      break;
    case Kind::kAutopilot:
    case Kind::kAutopilotEnd: r.expect_size(1); break;
    case Kind::kFrame:
      r.expect_size(2);
      // Zero is allowed, since `net wait` in the script console runs frames of 0 seconds.
      e.seconds = r.number(j[1], "a frame's seconds", 0, kMaxFrameSeconds);
      break;
    case Kind::kEnd:
      r.expect_size(2);
      e.store = r.store(j[1]);
      break;
    case Kind::kInput: break;
  }
  return e;
}

json entry_value(const RecordedEntry& e) {
  if (e.kind == Kind::kInput) {
    const auto& in = e.input;
    const char* tag = std::find_if(std::begin(kInputTags), std::end(kInputTags), [&](auto& t) { return t.kind == in.kind; })->tag;
    switch (in.kind) {
      case Input::kFingerDown:
      case Input::kTouchDown:
      case Input::kMove:
      case Input::kUp: return json::array({tag, text_value(in.name), in.x, in.y});
      case Input::kWheel: return json::array({tag, in.x, in.y, in.value});
      case Input::kKeyDown:
      case Input::kKeyUp: return json::array({tag, text_value(in.name)});
      case Input::kAxis: return json::array({tag, text_value(in.name), in.value});
      case Input::kFocusLost: return json::array({tag});
    }
  }
  const char* tag = std::find_if(std::begin(kTags), std::end(kTags), [&](auto& t) { return t.kind == e.kind; })->tag;
  switch (e.kind) {
    case Kind::kScreen:
      return json::array({tag, e.screen.scale, e.screen.area.x, e.screen.area.y, e.screen.area.w, e.screen.area.h});
    case Kind::kHttp: return json::array({tag, e.number, text_value(e.text), e.status, text_value(e.body), text_value(e.error)});
    case Kind::kPicture: return json::array({tag, e.number});
    case Kind::kReachable: return json::array({tag, e.reachable});
    case Kind::kAd:
    case Kind::kCommand: return json::array({tag, text_value(e.text)});
    case Kind::kFrame: return json::array({tag, e.seconds});
    // An empty map becomes {} and not null, so LineReader::store takes it back.
    case Kind::kEnd: return json::array({tag, json(e.store)});
    default: return json::array({tag});
  }
}

}  // namespace

// read_start compares this text whole, so changing its wording makes existing recordings
// unplayable.
std::string build_name() {
#if defined(__EMSCRIPTEN__)
  const char* system = "web";
#elif defined(__linux__)
  const char* system = "linux";
#else
  const char* system = "other";
#endif
#if defined(__x86_64__)
  const char* processor = "x86_64";
#elif defined(__aarch64__)
  const char* processor = "arm64";
#elif defined(__wasm32__)
  const char* processor = "wasm32";
#else
  const char* processor = "other";
#endif
  return std::string("ironpolis ") + IRONPOLIS_VERSION + " " + system + "-" + processor;
}

// Takes the text line by line. A final newline leaves nothing behind, but a blank line elsewhere
// fails as no JSON value. The "end" entry may be missing, as after a session that broke off, but
// nothing may follow it.
Recording read_recording(std::string_view text, const std::string& build) {
  Recording recording;
  std::size_t line = 0;
  bool started = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view row = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++line;
    // A failed parse gives a discarded value instead of the JSON library's exception, so the error
    // can carry the line number. A '\r' before the newline counts as JSON whitespace.
    const json j = json::parse(row, nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) throw RecordingError("line " + std::to_string(line) + ": not a JSON value");
    if (!started) {
      recording.start = read_start(j, build);
      started = true;
      continue;
    }
    if (!recording.entries.empty() && recording.entries.back().kind == Kind::kEnd)
      throw RecordingError("line " + std::to_string(line) + ": an entry after the end");
    recording.entries.push_back(read_entry(j, line));
  }
  // Reached only by an empty text: any first line either starts the recording or throws.
  if (!started) throw RecordingError("empty: not an ironpolis recording");
  return recording;
}

// Errors in the content get the path put in front, while a failed read is passed on with the text
// it came with.
Recording read_recording_file(const std::filesystem::path& path) {
  const iron::GameFile text = iron::read_game_file(path, iron::kMaxRecordingBytes);
  if (!text.read()) throw RecordingError(text.error());
  try {
    return read_recording(text.bytes);
  } catch (const RecordingError& e) {
    throw RecordingError(path.string() + ": " + e.what());
  }
}

RecordingWriter::RecordingWriter(std::ostream& out, const RecordingStart& start) : out_(out) {
  // Starting from an empty array writes a session without settings as [], where a null would be
  // refused by read_start.
  json settings = json::array();
  for (auto& [key, value] : start.settings) settings.push_back({text_value(key), text_value(value)});
  // In this order, so the first words of the file say what it is.
  const nlohmann::ordered_json head = {{"recording", "ironpolis"}, {"version", kRecordingVersion}, {"build", start.build},
                     {"seed", start.seed},       {"scene", text_value(start.scene)}, {"fps", start.fps},
                     {"settings", settings},     {"store", start.store}};
  out_ << head.dump() << '\n';
}

// dump() without an indent adds no line breaks and escapes those inside texts, so an entry stays
// on one line.
void RecordingWriter::write(const RecordedEntry& entry) { out_ << entry_value(entry).dump() << '\n'; }

}  // namespace app
