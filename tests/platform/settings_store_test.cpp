/*
 * Exercises the settings stores: which entries they hold, what reaches the JSON file, and how they
 * behave when that file is damaged, cannot be written, or belongs to a process that gets killed.
 * The store tests work in a temporary folder and collect diagnostics in a string stream. Changes
 * stay in memory until a flush or the store's destruction writes them, so tests do one of these
 * before looking at the disk. They then read the result back through a second open of the same
 * path, which fails the test if it reports anything. The last test covers the default folders and
 * changes environment variables, which it puts back.
 */
#include "platform/settings_store.h"
#include "platform/store_format.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::int32_t>;

// A fresh folder for one test, removed afterwards (test cases run in parallel processes).
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the six X's in place to make a name that is not taken, so the text must
    // be a writable string and is copied to path_ afterwards.
    std::string name = (fs::temp_directory_path() / "ironpolis-store-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = name;
  }
  ~TempFolder() {
    // Passing an error code keeps a failed clean-up from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A file that cannot be opened reads as an empty string, so a missing file and an empty one look
// alike here.
std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file when the next statement runs.
void write_bytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted to compare equal with a fixed
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// What a fresh open of `path` holds; any diagnostic fails the test.
Entries reopened(const fs::path& path) {
  // Opening does more than read: it removes stale temporary files and copies a damaged store
  // aside. Some tests call this for those effects and look at the folder afterwards.
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  EXPECT_EQ(diagnostics.str(), "") << "reopening " << path;
  return store->entries();
}

// Diagnostics end with a newline each, so this counts how many were reported.
std::ptrdiff_t line_count(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// One change to a store; no key means delete_all.
struct Step {
  // An optional, so that no key text has to be reserved to mean delete_all.
  std::optional<std::string> key;
  std::int32_t value = 0;
};
const Step kDeleteAll{};

TEST(SettingsStores, MemoryAndFileAgreeAfterEveryStepAndTheFileSurvivesReopening) {
  // Both stores start empty and go through the same list, so a step sees the result of those
  // before it: Score is 150, then -20, then set to -20 again. The last delete_all meets a store
  // that is already empty, which must be harmless too.
  const std::vector<Step> steps = {
      {"Score", 150},          {"CurrentLevel", 1}, {"Score", -20},  // overwrite
      {"score", 7},                                                  // keys are case-sensitive
      {"Level 1", 1},          {"Münze ü", INT32_MAX}, {"", INT32_MIN},
      {"Score", -20},                                                // same value again
      kDeleteAll,              {"CurrentLevel", 3},   kDeleteAll,     kDeleteAll};
  TempFolder folder;
  const fs::path path = folder.path() / "saves" / "ironpolis" / "store.json";
  std::ostringstream diagnostics;
  iron::MemorySettingsStore memory;
  auto file = iron::FileSettingsStore::open(path, diagnostics);
  EXPECT_EQ(file->path(), path);
  EXPECT_FALSE(fs::exists(folder.path() / "saves")) << "folders are only created by the first save";

  Entries expected;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    SCOPED_TRACE("step " + std::to_string(i) + (step.key ? " sets \"" + *step.key + "\"" : " deletes all"));
    // The casts give the two pointers one common type, which the braced list needs for the loop to
    // deduce its element type.
    for (iron::SettingsStore* store : {static_cast<iron::SettingsStore*>(&memory), static_cast<iron::SettingsStore*>(file.get())}) {
      if (step.key) store->set_int(*step.key, step.value);
      else store->delete_all();
      store->flush();
    }
    if (step.key) expected[*step.key] = step.value;
    else expected.clear();

    EXPECT_EQ(memory.entries(), expected);
    EXPECT_EQ(file->entries(), expected);
    // Asks for the keys of the whole list after each step, including those not set yet and those
    // just deleted. The fallback 42 is a value no step stores, so getting it back means that the
    // key is absent.
    for (const Step& probe : steps) {
      if (!probe.key) continue;
      const auto it = expected.find(*probe.key);
      const std::int32_t want = it == expected.end() ? 42 : it->second;
      EXPECT_EQ(memory.get_int(*probe.key, 42), want) << *probe.key;
      EXPECT_EQ(file->get_int(*probe.key, 42), want) << *probe.key;
      EXPECT_EQ(memory.has(*probe.key), it != expected.end()) << *probe.key;
      EXPECT_EQ(file->has(*probe.key), it != expected.end()) << *probe.key;
    }
    // The first store is still open here, so this reads what its flush put on disk and not what it
    // holds in memory.
    EXPECT_EQ(reopened(path), expected);
    // Plain JSON a person can read and edit: one entry a line.
    const std::string text = read_bytes(path);
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json(expected)) << text;
    // With n entries the text takes n + 2 lines, one for each brace: a single entry gives 3. An
    // empty store is one line.
    EXPECT_EQ(line_count(text), expected.empty() ? 1 : static_cast<std::ptrdiff_t>(expected.size()) + 2) << text;
  }
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_EQ(listing(path.parent_path()), std::vector<std::string>{"store.json"}) << "no temporary files left";
}

TEST(SettingsStores, HandWrittenFilesAreReadUpToTheInt32Limits) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  const std::string text = R"( {"Score" :2147483647,"Debt":-2147483648, "caf\u00e9":0 ,"Level 1": 1})";
  write_bytes(path, text);
  EXPECT_EQ(reopened(path), (Entries{{"Debt", INT32_MIN}, {"Level 1", 1}, {"Score", INT32_MAX}, {"café", 0}}));
  EXPECT_EQ(read_bytes(path), text) << "reading must leave a good file alone";
}

TEST(SettingsStores, AByteOrderMarkBeforeTheObjectIsPassedOver) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  write_bytes(path, "\xEF\xBB\xBF{\"Score\": 5, \"Level1\": 1}");
  EXPECT_EQ(reopened(path), (Entries{{"Level1", 1}, {"Score", 5}}));
}

TEST(SettingsStores, KeysThatAreNotUtf8AreRefusedSoNoTwoKeysCollapseIntoOne) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  store->set_int("A", 1);
  // The bytes ff and fe cannot occur in UTF-8, and c3 opens a two-byte sequence that is missing
  // its second byte. Replacing bad bytes with one substitute would turn the first two keys into
  // the same key.
  for (const char* key : {"A\xff", "A\xfe", "A\xc3", "\xed\xa0\x80" /* a lone surrogate */}) {
    store->set_int(key, 5);
    // The refusal takes effect in memory at once, before any flush.
    EXPECT_FALSE(store->has(key)) << key;
  }
  store->set_int("A\xc3\xbc", 2);  // "Aü": valid UTF-8 is kept byte for byte
  store->flush();
  // One line for each of the four refused keys, and none for the two good ones.
  EXPECT_EQ(line_count(diagnostics.str()), 4) << diagnostics.str();
  EXPECT_NE(diagnostics.str().find("not valid UTF-8"), std::string::npos) << diagnostics.str();
  EXPECT_EQ(diagnostics.str().find('\xff'), std::string::npos) << "the bad bytes stay out of the line";
  EXPECT_EQ(reopened(path), (Entries{{"A", 1}, {"A\xc3\xbc", 2}}));
}

// The files of the store folder that a damaged store was copied to.
std::vector<fs::path> aside_copies(const fs::path& folder) {
  // The dash belongs to the prefix: "store.json.corrupt" is not listed, whereas a folder named
  // "store.json.corrupt-old" is.
  std::vector<fs::path> copies;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("store.json.corrupt-")) copies.push_back(entry.path());
  return copies;
}

struct DamagedCase {
  const char* name;
  std::string bytes;
  Entries kept;        // what the store keeps of it
  std::string reason;  // part of the diagnostic that says what is wrong
};

// GoogleTest finds this overload through the type's namespace and prints the short name in place
// of the parameter's contents, some of which run to megabytes.
void PrintTo(const DamagedCase& c, std::ostream* out) { *out << c.name; }

class DamagedStoreFiles : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedStoreFiles, KeepTheGoodEntriesAndCopyTheOriginalAsideOnce) {
  const DamagedCase& c = GetParam();
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  write_bytes(path, c.bytes);
  // Names an older copy might have: none of them may be touched.
  write_bytes(folder.path() / "store.json.corrupt", "an older bad file");
  fs::create_directory(folder.path() / "store.json.corrupt-old");

  std::ostringstream diagnostics;
  {
    auto store = iron::FileSettingsStore::open(path, diagnostics);
    const std::string message = diagnostics.str();
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    // One line per damaged file, even where it has more than one fault.
    EXPECT_EQ(line_count(message), 1) << message;
    EXPECT_TRUE(store->saving());
    EXPECT_EQ(store->entries(), c.kept);
    store->set_int("Score", 9);
  }  // closing saves
  Entries expected = c.kept;
  // Overwrites a Score that was kept and adds one otherwise: the case with trailing text keeps 5
  // and ends with 9.
  expected["Score"] = 9;
  EXPECT_EQ(reopened(path), expected) << "the next start finds a clean file";
  EXPECT_EQ(read_bytes(folder.path() / "store.json.corrupt"), "an older bad file");
  EXPECT_TRUE(fs::is_directory(folder.path() / "store.json.corrupt-old"));
  const auto copies = aside_copies(folder.path());
  ASSERT_EQ(copies.size(), 2u) << "the old folder and one new copy";
  // The folder is listed in no fixed order, so the new copy is whichever of the two is not the
  // planted folder.
  const fs::path copy = copies[0].filename() == "store.json.corrupt-old" ? copies[1] : copies[0];
  EXPECT_EQ(read_bytes(copy), c.bytes) << "the whole original";
}

// Strings of JSON that every reader accepts but that nest `depth` levels.
std::string nested(int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// A store of eight entries whose first is `bad` ("key": value text as written in the file).
std::string bad_entry_first(const std::string& bad) {
  // With the bad entry in front, a reader that gave up at the first bad token would lose the seven
  // good ones behind it.
  std::string text = "{" + bad;
  for (int i = 1; i <= 7; ++i) text += ", \"Level" + std::to_string(i) + "\": 1";
  return text + "}";
}
const Entries kSevenLevels = {{"Level1", 1}, {"Level2", 1}, {"Level3", 1}, {"Level4", 1},
                              {"Level5", 1}, {"Level6", 1}, {"Level7", 1}};

// The last text of a case must occur in the diagnostic: the key where an entry is at fault, "JSON"
// where the text as a whole breaks. The numbers sit just past a limit: 2147483648 is INT32_MAX +
// 1, and 18446744073709551616 is 2 to the 64th. A bad later duplicate takes the earlier good value
// with it, so Score 5 is not kept. Above the size limit nothing is kept, not even the good Level1
// of a valid store.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreFiles,
    testing::Values(
        DamagedCase{"NotJson", "Score = 5\n", {}, "JSON"},
        DamagedCase{"TruncatedKeepsWhatCame", "{\n  \"Level1\": 1,\n  \"Sco", {{"Level1", 1}}, "JSON"},
        DamagedCase{"TrailingText", "{\"Score\": 5}\n}", {{"Score", 5}}, "JSON"},
        DamagedCase{"Empty", "", {}, "empty"},
        DamagedCase{"Array", "[[\"Score\", 5]]", {}, "object"},
        DamagedCase{"FloatAmongGoodValues", "{\"Level1\": 1, \"Score\": 1.5, \"Level2\": 1}",
                    {{"Level1", 1}, {"Level2", 1}}, "\"Score\""},
        DamagedCase{"TextValue", "{\"Score\": \"5\", \"Level1\": 1}", {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"BoolValue", "{\"item Sword\": true}", {}, "\"item Sword\""},
        DamagedCase{"NullValue", "{\"Score\": null}", {}, "\"Score\""},
        DamagedCase{"AboveInt32", "{\"Score\": 2147483648, \"Level1\": 1}", {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"BelowInt32", "{\"Score\": -2147483649}", {}, "\"Score\""},
        DamagedCase{"BeyondUint64", "{\"Score\": 18446744073709551616}", {}, "\"Score\""},
        DamagedCase{"BeyondDouble", "{\"Score\": 1e400, \"Level1\": 1}", {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"FourHundredDigits", "{\"Level1\": 1, \"Score\": " + std::string(401, '9') + "}",
                    {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"DeeplyNestedValue", "{\"Level1\": 1, \"Score\": " + nested(100000) + ", \"Level2\": 1}",
                    {{"Level1", 1}, {"Level2", 1}}, "\"Score\""},
        DamagedCase{"NestedObjectValue", "{\"Score\": {\"a\": [1, {\"b\": null}], \"c\": \"}\"}, \"Level1\": 1}",
                    {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"OpenBracketsOnly", "{\"Level1\": 1, \"Score\": " + std::string(500000, '[') , {{"Level1", 1}}, "JSON"},
        // One bad token drops its own entry and no other.
        DamagedCase{"NaNFirst", bad_entry_first("\"Score\": NaN"), kSevenLevels, "\"Score\""},
        DamagedCase{"InfinityFirst", bad_entry_first("\"Score\": Infinity"), kSevenLevels, "\"Score\""},
        DamagedCase{"MinusInfinityFirst", bad_entry_first("\"Score\": -Infinity"), kSevenLevels, "\"Score\""},
        DamagedCase{"PlusSignFirst", bad_entry_first("\"Score\": +5"), kSevenLevels, "\"Score\""},
        DamagedCase{"HexFirst", bad_entry_first("\"Score\": 0x10"), kSevenLevels, "\"Score\""},
        DamagedCase{"LeadingZerosFirst", bad_entry_first("\"Score\": 007"), kSevenLevels, "\"Score\""},
        DamagedCase{"TwoNumbersFirst", bad_entry_first("\"Score\": 1 2"), kSevenLevels, "\"Score\""},
        DamagedCase{"SpacedTextFirst", bad_entry_first("\"Score\": \"1 2\""), kSevenLevels, "\"Score\""},
        DamagedCase{"BadUtf8KeyFirst", bad_entry_first("\"Sc\xffore\": 5"), kSevenLevels, "bad entries"},
        DamagedCase{"ControlCharacterKeyFirst", bad_entry_first("\"Sc\nore\": 5"), kSevenLevels, "bad entries"},
        DamagedCase{"BadEntryInTheMiddle", "{\"Level1\": 1, \"Score\": [1, \"],}\", {\"x\": NaN}], \"Level2\": 1}",
                    {{"Level1", 1}, {"Level2", 1}}, "\"Score\""},
        DamagedCase{"BadLaterDuplicateReplacesTheEarlier", "{\"Score\": 5, \"Level1\": 1, \"Score\": NaN}",
                    {{"Level1", 1}}, "\"Score\""},
        DamagedCase{"TooLarge", std::string(2 << 20, '['), {}, "larger than 1 MB"},
        DamagedCase{"TooLargeValidStore",
                    "{\"Level1\": 1, \"pad\": \"" + std::string(1 << 20, 'x') + "\"}", {}, "larger than 1 MB"}),
    [](const testing::TestParamInfo<DamagedCase>& info) { return std::string(info.param.name); });

TEST(DamagedStoreFiles, RunWithoutSavingWhenNoCopyCanBeMadeRatherThanLoseTheOriginal) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  // Score is good and Level1 is not a whole number, so the file counts as damaged and needs a copy
  // aside before it may be overwritten.
  const std::string original = "{\"Score\": 500, \"Level1\": 1.5}";
  write_bytes(path, original);
  // Every name a copy could take in the next seconds is taken (by folders, which root cannot write
  // into as files either).
  const std::time_t now = std::time(nullptr);
  // Copy names carry the UTC second, so this second and the next two are blocked. For each, the
  // plain name and the suffixes -1 to -99 are taken, 100 folders in all. An open that started
  // later than that would find a free name.
  for (std::time_t t = now; t <= now + 2; ++t) {
    std::tm utc{};
    ::gmtime_r(&t, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path.string() + ".corrupt-" + stamp;
    fs::create_directory(base);
    for (int i = 1; i < 100; ++i) fs::create_directory(base + "-" + std::to_string(i));
  }
  std::ostringstream diagnostics;
  {
    auto store = iron::FileSettingsStore::open(path, diagnostics);
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->entries(), (Entries{{"Score", 500}})) << "the good entries still play";
    // Changes are still accepted in memory, and the comparison with the original at the end shows
    // that neither the flush nor closing wrote them.
    store->set_int("Score", 600);
    store->flush();
  }
  EXPECT_NE(diagnostics.str().find("running without saving"), std::string::npos) << diagnostics.str();
  EXPECT_EQ(line_count(diagnostics.str()), 1) << diagnostics.str();
  EXPECT_EQ(read_bytes(path), original);
}

struct OddPathCase {
  const char* name;
  std::function<bool(const fs::path& path)> make;  // false: this machine cannot make it
};

void PrintTo(const OddPathCase& c, std::ostream* out) { *out << c.name; }

class StorePathsThatAreNotFiles : public testing::TestWithParam<OddPathCase> {};

TEST_P(StorePathsThatAreNotFiles, AreRefusedLeftUntouchedAndTheGameRunsWithoutSaving) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  // Making a device node, for one, takes privileges that a normal user lacks, so such a case is
  // skipped and does not fail.
  if (!GetParam().make(path)) GTEST_SKIP() << "cannot make one here";
  // symlink_status looks at the link itself and not at its target, so a link replaced by something
  // else would show in the comparison afterwards.
  const auto before = fs::symlink_status(path).type();
  const auto files_before = listing(folder.path());
  std::ostringstream diagnostics;
  {
    auto store = iron::FileSettingsStore::open(path, diagnostics);  // returns: a FIFO must not block
    EXPECT_FALSE(store->saving());
    EXPECT_EQ(store->entries(), Entries{});
    store->set_int("Score", 5);
    store->flush();
    // Without saving, the store goes on working as one held in memory.
    EXPECT_EQ(store->get_int("Score", 0), 5) << "the game still plays";
  }
  EXPECT_NE(diagnostics.str().find(path.string()), std::string::npos) << diagnostics.str();
  EXPECT_NE(diagnostics.str().find("running without saving"), std::string::npos) << diagnostics.str();
  EXPECT_EQ(line_count(diagnostics.str()), 1) << diagnostics.str();
  EXPECT_EQ(fs::symlink_status(path).type(), before);
  EXPECT_EQ(listing(folder.path()), files_before) << "nothing moved, copied or created";
}

// These paths are awkward to read as well as to write: a FIFO without a writer blocks a plain open
// for reading, and /dev/zero never comes to an end. The store therefore has to look at what the
// path is before it reads.
INSTANTIATE_TEST_SUITE_P(
    Cases, StorePathsThatAreNotFiles,
    testing::Values(
        OddPathCase{"Folder", [](const fs::path& p) { return fs::create_directories(p / "inside"); }},
        OddPathCase{"Fifo", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        OddPathCase{"DeviceNode", [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0; }},
        OddPathCase{"LinkToDevZero", [](const fs::path& p) { return ::symlink("/dev/zero", p.c_str()) == 0; }},
        OddPathCase{"LinkToFolder", [](const fs::path& p) { return ::symlink("/", p.c_str()) == 0; }}),
    [](const testing::TestParamInfo<OddPathCase>& info) { return std::string(info.param.name); });

TEST(SettingsStores, TemporaryFilesOfKilledWritersAreRemovedAtStart) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  write_bytes(path, "{\"Score\": 3}");
  // Leftovers are the store's name, ".tmp-" and six characters. The names below miss that by
  // having no characters, too many, or another store's name.
  for (const char* leftover : {"store.json.tmp-a1B2c3", "store.json.tmp-XXXXXX", "store.json.tmp-zzzzzz"})
    write_bytes(folder.path() / leftover, "{\"Sco");
  // Not ours: other names, and our pattern as a folder.
  for (const char* other : {"store.json.tmp-", "store.json.tmp-toolong1", "other.tmp-a1B2c3", "notes.txt"})
    write_bytes(folder.path() / other, "keep");
  // "folder" has six letters, so this name fits the pattern and is spared because it is not a
  // file.
  fs::create_directory(folder.path() / "store.json.tmp-folder");
  EXPECT_EQ(reopened(path), (Entries{{"Score", 3}}));
  EXPECT_EQ(listing(folder.path()), (std::vector<std::string>{"notes.txt", "other.tmp-a1B2c3", "store.json",
                                                              "store.json.tmp-", "store.json.tmp-folder",
                                                              "store.json.tmp-toolong1"}));
}

TEST(SettingsStores, ATemporaryFileItsWriterStillHoldsIsLeftAlone) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  const fs::path in_flight = folder.path() / "store.json.tmp-Ab12Cd";
  write_bytes(in_flight, "{\"Sco");
  // A flock belongs to this open descriptor, so it also holds against another open of the file in
  // the same process. It lasts until the descriptor is closed, which must wait until after the
  // listing.
  const int writer = ::open(in_flight.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  // The same kind of name without a lock. It is removed, which shows that the lock and not the
  // name saves the other one.
  write_bytes(folder.path() / "store.json.tmp-dead00", "{\"Sco");
  EXPECT_EQ(reopened(path), Entries{});
  // There is no store.json either, since a store that is opened and closed without a change writes
  // nothing.
  EXPECT_EQ(listing(folder.path()), std::vector<std::string>{"store.json.tmp-Ab12Cd"});
  ::close(writer);
}

TEST(StoreLocks, OneHolderAtATimeAndTheRefusalNamesIt) {
  TempFolder folder;
  const fs::path path = folder.path() / "saves" / "store.json";
  std::string problem;
  // The "saves" folder does not exist yet, so taking the lock has to work before any save has made
  // it.
  std::optional<iron::StoreLock> first = iron::StoreLock::take(path, problem);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(problem, "");
  EXPECT_FALSE(iron::StoreLock::take(path, problem).has_value()) << "a second holder, even in one process";
  EXPECT_NE(problem.find(path.string()), std::string::npos) << problem;
  // The holder is this very process, so its own process number must appear in the refusal.
  EXPECT_NE(problem.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << problem;
  first.reset();
  EXPECT_TRUE(iron::StoreLock::take(path, problem).has_value());
  // The text still held the refusal from the second attempt, so finding it empty shows that a
  // successful take clears it.
  EXPECT_EQ(problem, "");
}

TEST(SettingsStores, ABurstOfChangesIsOneWriteAtTheNextFlush) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  store->set_int("Score", 1);
  store->flush();
  // Every save is a new file renamed into place, so the file's inode tells whether one happened.
  const auto file_id = [&] {
    // Gives 0 when there is no file, so a vanished store would not pass for an unchanged one.
    struct stat about {};
    return ::stat(path.c_str(), &about) == 0 ? about.st_ino : 0;
  };
  const auto first = file_id();
  // Just the end state counts: delete_all wipes the thousand scores and Level1, and CurrentLevel
  // alone is left for the flush to write.
  for (std::int32_t i = 0; i < 1000; ++i) store->set_int("Score", i);
  store->set_int("Level1", 1);
  store->delete_all();
  store->set_int("CurrentLevel", 4);
  EXPECT_EQ(file_id(), first) << "nothing written before the flush";
  EXPECT_EQ(read_bytes(path), "{\n  \"Score\": 1\n}\n");
  store->flush();
  const auto second = file_id();
  // The new file exists before the rename removes the old one, so the two cannot share an inode
  // number.
  EXPECT_NE(second, first);
  EXPECT_EQ(reopened(path), (Entries{{"CurrentLevel", 4}}));
  store->set_int("CurrentLevel", 4);  // no change
  store->flush();
  EXPECT_EQ(file_id(), second) << "an unchanged store is not rewritten";
  EXPECT_EQ(diagnostics.str(), "");
}

TEST(SettingsStores, NewKeysAreRefusedOnceTheFileWouldPassItsSizeLimit) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  std::ostringstream diagnostics;
  {
    auto store = iron::FileSettingsStore::open(path, diagnostics);
    const std::string padding(1000, 'k');
    // An entry takes a little over 1000 bytes, so 1100 of them come to about 1.1 million and pass
    // a limit of 1 MB shortly before the end. That is why the count is expected to land between
    // 900 and 1100.
    for (int i = 0; i < 1100; ++i) store->set_int(padding + std::to_string(i), i);
    store->set_int(padding + "0", -1);  // an existing key still changes
    EXPECT_EQ(store->get_int(padding + "0", 0), -1);
    EXPECT_LT(store->entries().size(), 1100u);
    EXPECT_GT(store->entries().size(), 900u);
  }
  EXPECT_NE(diagnostics.str().find("the store is full"), std::string::npos);
  // The store's scope has ended, so this measures what closing it wrote.
  EXPECT_LE(fs::file_size(path), iron::kMaxStoreBytes);
  std::ostringstream again;
  auto store = iron::FileSettingsStore::open(path, again);
  EXPECT_EQ(again.str(), "") << "what it wrote, it reads back whole";
  EXPECT_TRUE(store->saving());
}

struct UnwritableCase {
  const char* name;
  const char* store;  // the store's path inside the test folder
  // block must cope with a store saved earlier and removes it along with whatever is in the way.
  // After unblock the path is therefore empty, and a file found there comes from a later save.
  std::function<void(const fs::path& folder)> block, unblock;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

// A clock the test moves by hand, for the store's retry delays.
struct ManualClock {
  std::chrono::steady_clock::time_point now{};
  // The function reads `now` through this object, so the clock must outlive the store that was
  // given it.
  iron::FileSettingsStore::Clock function() {
    return [this] { return now; };
  }
};

// A store opened in a fresh folder, then blocked from saving.
class UnwritableStores : public testing::TestWithParam<UnwritableCase> {
 protected:
  void SetUp() override {
    // The order matters: a store opened on a path that is already a folder runs without saving
    // from the start and would have nothing to retry. Opened first, it expects to save and then
    // meets the obstacle.
    store = iron::FileSettingsStore::open(path, diagnostics, clock.function());
    block();
  }
  void block() { GetParam().block(folder.path()); }
  void unblock() { GetParam().unblock(folder.path()); }

  // The order of the members is needed. path is built from folder, and members are destroyed in
  // reverse, so the store goes first, while the clock and the diagnostics stream it uses still
  // exist and the folder it may save into is still there.
  TempFolder folder;
  const fs::path path = folder.path() / GetParam().store;
  std::ostringstream diagnostics;
  ManualClock clock;
  std::unique_ptr<iron::FileSettingsStore> store;
};

TEST_P(UnwritableStores, KeepChangesPendingReportOnceAndRetryUntilTheyAreSaved) {
  const auto files_before = listing(folder.path());
  store->set_int("Score", 500);
  store->flush();
  const std::string message = diagnostics.str();
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_EQ(line_count(message), 1) << message;
  EXPECT_TRUE(store->take_failure_notice()) << "the player is told once";
  EXPECT_FALSE(store->take_failure_notice());
  store->set_int("Level1", 1);
  // 100 flushes 50 ms apart make 5 s on the manual clock, enough to cover frames that retry and
  // frames that wait, without any real waiting.
  for (int frame = 0; frame < 100; ++frame) {
    clock.now += std::chrono::milliseconds(50);
    store->flush();
  }
  EXPECT_EQ(diagnostics.str(), message) << "one report, not one per change or retry";
  EXPECT_FALSE(store->take_failure_notice());
  EXPECT_EQ(store->entries(), (Entries{{"Level1", 1}, {"Score", 500}}));
  EXPECT_EQ(listing(folder.path()), files_before) << "failed saves leave no files behind";

  // No further change comes: the pending ones are saved by a retry alone.
  unblock();
  // The longest delay between retries, so one is due now however far the delay had grown.
  clock.now += iron::FileSettingsStore::kMaxRetryDelay;
  store->flush();
  EXPECT_EQ(reopened(path), (Entries{{"Level1", 1}, {"Score", 500}}));
  EXPECT_EQ(diagnostics.str(), message);
}

TEST_P(UnwritableStores, RetryAtTheNextFlushThenEverMoreSeldom) {
  store->set_int("Score", 1);
  store->flush();
  unblock();
  // The clock has not moved since the failure, so this save shows that the first retry does not
  // wait.
  store->flush();
  EXPECT_EQ(reopened(path), (Entries{{"Score", 1}})) << "the first retry is the next frame";

  // Blocking also removes the store just saved, which lets the check for a missing file below tell
  // whether a save took place.
  block();
  store->set_int("Score", 2);
  store->flush();
  store->flush();  // the retry at once fails too: from now on the delay counts
  unblock();
  // Half the first delay is too early for a retry. The full delay added further down brings the
  // wait to one and a half times the delay, so the retry is due.
  clock.now += iron::FileSettingsStore::kFirstRetryDelay / 2;
  store->flush();
  EXPECT_FALSE(fs::exists(path)) << "too soon after a failed retry";
  clock.now += iron::FileSettingsStore::kFirstRetryDelay;
  store->flush();
  EXPECT_EQ(reopened(path), (Entries{{"Score", 2}}));
}

TEST_P(UnwritableStores, TheExitSavesWhatIsPendingWhateverTheDelay) {
  store->set_int("Score", 7);
  store->flush();
  // The first flush fails and this one is the immediate retry, which fails as well. From here a
  // delay runs on a clock that stands still, so nothing but the destructor can save the change.
  store->flush();
  unblock();  // writable again, but the next retry is not due yet
  store.reset();
  EXPECT_EQ(reopened(path), (Entries{{"Score", 7}}));
  // The one line is the report of the first failure; a save that succeeds at exit adds no message
  // about lost changes.
  EXPECT_EQ(line_count(diagnostics.str()), 1) << diagnostics.str();
}

TEST_P(UnwritableStores, AnExitThatCannotSaveSaysTheLastChangesAreLost) {
  store->set_int("Score", 7);
  // No flush came before, so closing makes the first attempt. It reports the failure and then the
  // loss, hence two lines.
  store.reset();
  EXPECT_NE(diagnostics.str().find("could not be saved"), std::string::npos) << diagnostics.str();
  EXPECT_EQ(line_count(diagnostics.str()), 2) << diagnostics.str();
}

// Blocked with files and folders in the way rather than permissions, which do not stop root.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStores,
    testing::Values(
        UnwritableCase{"FolderIsAFile", "saves/store.json",
                       [](const fs::path& f) {
                         // "saves" may be missing or may hold a store from an earlier save, and
                         // remove_all handles both without an error.
                         fs::remove_all(f / "saves");
                         // With a plain file under this name, the folder that the store needs
                         // cannot be created.
                         write_bytes(f / "saves", "not a folder");
                       },
                       [](const fs::path& f) { fs::remove(f / "saves"); }},
        UnwritableCase{"StoreIsAFolder", "store.json",
                       [](const fs::path& f) {
                         fs::remove_all(f / "store.json");
                         // A file cannot be renamed over a folder, so the last step of a save
                         // fails.
                         fs::create_directories(f / "store.json" / "inside");
                       },
                       [](const fs::path& f) { fs::remove_all(f / "store.json"); }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

// The writer below sets these one after another to the same number, round after round.
constexpr std::array<const char*, 4> kWrittenKeys = {"Score", "CurrentLevel", "Level 7", "item Sword"};

// Runs in a forked child until killed: continues from the stored Score and writes a byte to
// `ready` once it has saved every key at least once.
[[noreturn]] void write_until_killed(const fs::path& path, int ready) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
  // An exception must not leave this function, or the forked child would carry on with the test in
  // the parent's place. The exits use _exit, which runs no destructors, so the child does not
  // delete the folder it shares with the parent. The codes tell an exception (2) from trouble with
  // the pipe (3).
  try {
    std::ostringstream diagnostics;
    auto store = iron::FileSettingsStore::open(path, diagnostics);
    // Continuing from the stored Score makes the numbers grow from one child to the next, which
    // the parent's check for progress relies on.
    for (std::int32_t i = store->get_int(kWrittenKeys[0], 0) + 1; i < INT32_MAX; ++i) {
      for (const char* key : kWrittenKeys) {
        store->set_int(key, i);
        // A flush after each key puts the states between two full sets on disk as well, so a kill
        // can land in any of them.
        store->flush();
      }
      if (ready >= 0 && (::write(ready, "+", 1) != 1 || ::close(ready) != 0)) ::_exit(3);
      // The byte goes out once, after the first full set; -1 marks the descriptor as closed for
      // the rounds that follow.
      ready = -1;
    }
  } catch (...) {
    ::_exit(2);
  }
  ::_exit(0);
}

// A kill can fall between two keys: the first keys then hold the new number, the rest the one
// before (absent before the first round). Anything else was never written by the child.
testing::AssertionResult is_a_written_state(const Entries& entries) {
  std::vector<std::int32_t> values;
  // Values are taken in the order the writer sets them, with 0 for a key not yet written.
  for (const char* key : kWrittenKeys) values.push_back(entries.count(key) ? entries.at(key) : 0);
  // Read backwards the values must not fall, and first and last may differ by 1 at most. A kill
  // after two keys of round 8 leaves 8, 8, 7, 7, which passes; 7, 8, 7, 7 fails because a later
  // key is ahead of an earlier one.
  const bool ok = entries.size() <= kWrittenKeys.size() && std::is_sorted(values.rbegin(), values.rend()) &&
                  values.front() - values.back() <= 1;
  if (ok) return testing::AssertionSuccess();
  std::string text;
  for (const auto& [key, value] : entries) text += " " + key + "=" + std::to_string(value);
  return testing::AssertionFailure() << "not a state the writer saved:" << text;
}

TEST(SettingsStoreCrashes, AWriterKilledAtAnyMomentLeavesAFullEarlierOrLaterState) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  const unsigned seed = std::random_device{}();
  // The seed goes into the failure message because it fixes the sequence of delays, though not the
  // exact moment at which a kill lands.
  SCOPED_TRACE("random seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  std::int32_t last_score = 0;
  for (int round = 0; round < 200 && !HasFailure(); ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(ready[0]);
      // Does not return, so the child never reaches the parent's part of the loop.
      write_until_killed(path, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies early makes this read return 0
    // and not block. Waiting for the byte also rules out one state: a child resuming from 8, 8, 7,
    // 7 passes through 9, 8, 7, 7, a spread of 2, before its first full set.
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so nothing writes to the store while it is read back.
    // The status collected here also explains a child that ended before it was ready.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the writer ended before saving, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own, status " << status;

    // The open must report nothing, so a half-written store would already fail here, whatever
    // entries could be saved from it.
    const Entries entries = reopened(path);
    EXPECT_TRUE(is_a_written_state(entries));
    const std::int32_t score = entries.count("Score") ? entries.at("Score") : 0;
    EXPECT_GT(score, last_score) << "every round saves at least one full set";
    last_score = score;
  }
  EXPECT_EQ(aside_copies(folder.path()), std::vector<fs::path>{});
}

// Sets or removes an environment variable for the scope of one case.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    // The old value is copied, because setting the variable may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value means that the variable is to be unset for the scope.
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  // Just the pointer is kept and the destructor uses it again, so the name has to outlive the
  // object; the callers pass string literals.
  const char* name_;
  // Empty when the variable was not set before, in which case the destructor removes it again.
  std::optional<std::string> old_;
};

TEST(DefaultUserFolders, PreferAnAbsoluteXdgVariableOverHome) {
  struct Case {
    const char* variable;
    const char* value;
    fs::path (*folder)();
    const char* expected;
  };
  const auto store = iron::default_store_path;
  const auto config = iron::default_config_folder;
  const auto state = iron::default_state_folder;
  // The variable wins when it holds an absolute path. Unset or relative, it gives way to the usual
  // folder under HOME, so "relative/data" leads to /home/me/.local/share.
  const Case cases[] = {{"XDG_DATA_HOME", "/data/me", store, "/data/me/ironpolis/store.json"},
                        {"XDG_DATA_HOME", nullptr, store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_DATA_HOME", "", store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_DATA_HOME", "relative/data", store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_CONFIG_HOME", "/config/me", config, "/config/me/ironpolis"},
                        {"XDG_CONFIG_HOME", nullptr, config, "/home/me/.config/ironpolis"},
                        {"XDG_CONFIG_HOME", "relative/config", config, "/home/me/.config/ironpolis"},
                        {"XDG_STATE_HOME", "/state/me", state, "/state/me/ironpolis"},
                        {"XDG_STATE_HOME", nullptr, state, "/home/me/.local/state/ironpolis"}};
  ScopedEnvironment home("HOME", "/home/me");
  for (const Case& c : cases) {
    // Lives for one pass of the loop, so a case does not see the variable that the previous one
    // set.
    ScopedEnvironment variable(c.variable, c.value);
    EXPECT_EQ(c.folder(), fs::path(c.expected)) << c.variable << "=" << (c.value ? c.value : "(unset)");
  }
  TempFolder folder;
  // The path is a temporary, which is enough because setenv copies the value and the object keeps
  // just the name.
  ScopedEnvironment data_home("XDG_DATA_HOME", (folder.path() / "data").c_str());
  EXPECT_EQ(iron::default_store_path(), folder.path() / "data" / "ironpolis" / "store.json");
  EXPECT_FALSE(fs::exists(folder.path() / "data")) << "folders wait for the first save";
}

}  // namespace
