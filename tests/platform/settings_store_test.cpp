#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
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
    std::string name = (fs::temp_directory_path() / "ironpolis-store-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    path_ = name;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void write_bytes(const fs::path& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// What a fresh open of `path` holds; any diagnostic fails the test.
Entries reopened(const fs::path& path) {
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  EXPECT_EQ(diagnostics.str(), "") << "reopening " << path;
  return store->entries();
}

std::ptrdiff_t line_count(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// One change to a store; no key means delete_all.
struct Step {
  std::optional<std::string> key;
  std::int32_t value = 0;
};
const Step kDeleteAll{};

TEST(SettingsStores, MemoryAndFileAgreeAfterEveryStepAndTheFileSurvivesReopening) {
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
    for (iron::SettingsStore* store : {static_cast<iron::SettingsStore*>(&memory), static_cast<iron::SettingsStore*>(file.get())}) {
      if (step.key) store->set_int(*step.key, step.value);
      else store->delete_all();
    }
    if (step.key) expected[*step.key] = step.value;
    else expected.clear();

    EXPECT_EQ(memory.entries(), expected);
    EXPECT_EQ(file->entries(), expected);
    for (const Step& probe : steps) {
      if (!probe.key) continue;
      const auto it = expected.find(*probe.key);
      const std::int32_t want = it == expected.end() ? 42 : it->second;
      EXPECT_EQ(memory.get_int(*probe.key, 42), want) << *probe.key;
      EXPECT_EQ(file->get_int(*probe.key, 42), want) << *probe.key;
      EXPECT_EQ(memory.has(*probe.key), it != expected.end()) << *probe.key;
      EXPECT_EQ(file->has(*probe.key), it != expected.end()) << *probe.key;
    }
    EXPECT_EQ(reopened(path), expected);
    // Plain JSON a person can read and edit: one entry a line.
    const std::string text = read_bytes(path);
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json(expected)) << text;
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

TEST(SettingsStores, KeysThatAreNotUtf8AreSavedWithReplacementCharacters) {
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  store->set_int("item\xff", 5);
  EXPECT_EQ(store->get_int("item\xff", 0), 5);
  EXPECT_EQ(diagnostics.str(), "");
  EXPECT_EQ(reopened(path), (Entries{{"item\xEF\xBF\xBD", 5}}));
}

struct CorruptCase {
  const char* name;
  std::string bytes;
  std::string reason;  // part of the diagnostic that says what is wrong
};

void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class CorruptStoreFiles : public testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptStoreFiles, AreKeptAsideAndTheStoreStartsEmpty) {
  const CorruptCase& c = GetParam();
  TempFolder folder;
  const fs::path path = folder.path() / "store.json";
  const fs::path kept = folder.path() / "store.json.corrupt";
  write_bytes(path, c.bytes);
  write_bytes(kept, "an older bad file");

  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  const std::string message = diagnostics.str();
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
  EXPECT_EQ(line_count(message), 1) << message;
  EXPECT_EQ(message.back(), '\n');
  EXPECT_EQ(read_bytes(kept), c.bytes);
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(store->entries(), Entries{}) << "nothing of a bad file is trusted";
  EXPECT_EQ(store->get_int("Score", -1), -1);

  store->set_int("Score", 9);
  EXPECT_EQ(diagnostics.str(), message);
  EXPECT_EQ(reopened(path), (Entries{{"Score", 9}}));
  EXPECT_EQ(read_bytes(kept), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CorruptStoreFiles,
    testing::Values(CorruptCase{"NotJson", "Score = 5\n", "JSON"},
                    CorruptCase{"Truncated", "{\n  \"Level1\": 1,\n  \"Sco", "JSON"},
                    CorruptCase{"TrailingText", "{\"Score\": 5}\n}", "JSON"},
                    CorruptCase{"Empty", "", "empty"},
                    CorruptCase{"Array", "[[\"Score\", 5]]", "object"},
                    CorruptCase{"FloatAfterGoodValues", "{\"Level1\": 1, \"Score\": 1.5}", "\"Score\""},
                    CorruptCase{"TextValue", "{\"Score\": \"5\"}", "\"Score\""},
                    CorruptCase{"BoolValue", "{\"item Sword\": true}", "\"item Sword\""},
                    CorruptCase{"NullValue", "{\"Score\": null}", "\"Score\""},
                    CorruptCase{"AboveInt32", "{\"Score\": 2147483648}", "\"Score\""},
                    CorruptCase{"BelowInt32", "{\"Score\": -2147483649}", "\"Score\""},
                    CorruptCase{"Uint64Max", "{\"Score\": 18446744073709551615}", "\"Score\""},
                    CorruptCase{"BeyondUint64", "{\"Score\": 18446744073709551616}", "\"Score\""}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

struct UnwritableCase {
  const char* name;
  const char* store;  // the store's path inside the test folder
  std::function<void(const fs::path& folder)> block, unblock;
};

void PrintTo(const UnwritableCase& c, std::ostream* out) { *out << c.name; }

class UnwritableStores : public testing::TestWithParam<UnwritableCase> {};

TEST_P(UnwritableStores, KeepValuesInMemoryReportOnceAndSaveAllOnceWritable) {
  const UnwritableCase& c = GetParam();
  TempFolder folder;
  const fs::path path = folder.path() / c.store;
  std::ostringstream diagnostics;
  auto store = iron::FileSettingsStore::open(path, diagnostics);
  c.block(folder.path());
  const auto files_before = listing(folder.path());

  store->set_int("Score", 500);
  const std::string message = diagnostics.str();
  EXPECT_NE(message.find(path.string()), std::string::npos) << message;
  EXPECT_EQ(line_count(message), 1) << message;
  store->set_int("Level1", 1);
  EXPECT_EQ(diagnostics.str(), message) << "one report, not one per change";
  EXPECT_EQ(store->entries(), (Entries{{"Level1", 1}, {"Score", 500}}));
  EXPECT_EQ(listing(folder.path()), files_before) << "failed saves leave no files behind";

  c.unblock(folder.path());
  store->set_int("Score", 500);  // the same value, but the file never got it
  EXPECT_EQ(reopened(path), (Entries{{"Level1", 1}, {"Score", 500}}));
  EXPECT_EQ(diagnostics.str(), message);
}

// Blocked with files and folders in the way rather than permissions, which do not stop root.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnwritableStores,
    testing::Values(
        UnwritableCase{"FolderIsAFile", "saves/store.json",
                       [](const fs::path& f) { write_bytes(f / "saves", "not a folder"); },
                       [](const fs::path& f) { fs::remove(f / "saves"); }},
        UnwritableCase{"StoreIsAFolder", "store.json",
                       [](const fs::path& f) { fs::create_directories(f / "store.json" / "inside"); },
                       [](const fs::path& f) { fs::remove_all(f / "store.json"); }}),
    [](const testing::TestParamInfo<UnwritableCase>& info) { return std::string(info.param.name); });

// The writer below sets these one after another to the same number, round after round.
constexpr std::array<const char*, 4> kWrittenKeys = {"Score", "CurrentLevel", "Level 7", "item Sword"};

// Runs in a forked child until killed: continues from the stored Score and writes a byte to
// `ready` once it has saved every key at least once.
[[noreturn]] void write_until_killed(const fs::path& path, int ready) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a test that died
  try {
    std::ostringstream diagnostics;
    auto store = iron::FileSettingsStore::open(path, diagnostics);
    for (std::int32_t i = store->get_int(kWrittenKeys[0], 0) + 1; i < INT32_MAX; ++i) {
      for (const char* key : kWrittenKeys) store->set_int(key, i);
      if (ready >= 0 && (::write(ready, "+", 1) != 1 || ::close(ready) != 0)) ::_exit(3);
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
  for (const char* key : kWrittenKeys) values.push_back(entries.count(key) ? entries.at(key) : 0);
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
      write_until_killed(path, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(started) << "the writer ended before saving, status " << status;
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer ended on its own, status " << status;

    const Entries entries = reopened(path);
    EXPECT_TRUE(is_a_written_state(entries));
    const std::int32_t score = entries.count("Score") ? entries.at("Score") : 0;
    EXPECT_GT(score, last_score) << "every round saves at least one full set";
    last_score = score;
  }
  EXPECT_FALSE(fs::exists(folder.path() / "store.json.corrupt"));
}

// Sets or removes an environment variable for the scope of one case.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? ::setenv(name, value, 1) : ::unsetenv(name);
  }
  ~ScopedEnvironment() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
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
  const Case cases[] = {{"XDG_DATA_HOME", "/data/me", store, "/data/me/ironpolis/store.json"},
                        {"XDG_DATA_HOME", nullptr, store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_DATA_HOME", "", store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_DATA_HOME", "relative/data", store, "/home/me/.local/share/ironpolis/store.json"},
                        {"XDG_CONFIG_HOME", "/config/me", config, "/config/me/ironpolis"},
                        {"XDG_CONFIG_HOME", nullptr, config, "/home/me/.config/ironpolis"},
                        {"XDG_CONFIG_HOME", "relative/config", config, "/home/me/.config/ironpolis"}};
  ScopedEnvironment home("HOME", "/home/me");
  for (const Case& c : cases) {
    ScopedEnvironment variable(c.variable, c.value);
    EXPECT_EQ(c.folder(), fs::path(c.expected)) << c.variable << "=" << (c.value ? c.value : "(unset)");
  }
  TempFolder folder;
  ScopedEnvironment data_home("XDG_DATA_HOME", (folder.path() / "data").c_str());
  EXPECT_EQ(iron::default_store_path(), folder.path() / "data" / "ironpolis" / "store.json");
  EXPECT_FALSE(fs::exists(folder.path() / "data")) << "folders wait for the first save";
}

}  // namespace
