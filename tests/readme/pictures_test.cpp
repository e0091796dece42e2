// The README's pictures are made by scripts/screenshots (`make screenshots`): each committed one
// must still be what the scripts make, or the README shows a game that no longer looks so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/image/image_decoder.h"
#include "support/run_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::read_file;
using testing_support::TempDir;

// Software rendering repeats itself exactly, but an optimised and a sanitizer build may step the
// world a hair apart: a few pixels along edges may differ, never the picture.
constexpr int kChannelTolerance = 48;
constexpr double kMostPixelsThatMayDiffer = 0.01;

std::set<fs::path> pictures_under(const fs::path& root) {
  std::set<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.path().extension() == ".png") found.insert(fs::relative(entry.path(), root));
  return found;
}

/// The share of pixels of `a` and `b` that differ by more than the tolerance in some channel;
/// 1 when their sizes differ.
double share_differing(const iron::Texture& a, const iron::Texture& b) {
  if (a.width != b.width || a.height != b.height) return 1;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.rgba.size(); i += 4) {
    int most = 0;
    for (int c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])));
    differing += most > kChannelTolerance;
  }
  return double(differing) / double(a.rgba.size() / 4);
}

TEST(ReadmePictures, EachCommittedPictureIsWhatTheScreenshotScriptsMake) {
  const fs::path source = fs::path(IRONPOLIS_ASSET_DIR).parent_path();
  const fs::path build = fs::path(IRONPOLIS_BINARY).parent_path();
  TempDir dir;
  const std::string command = (source / "scripts/screenshots").string() + " " + build.string() + " " +
                              dir.path().string() + " > " + (dir.path() / "log.txt").string() + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << read_file(dir.path() / "log.txt");

  const fs::path committed = source / "docs/screenshots";
  const fs::path made = dir.path() / "docs/screenshots";
  EXPECT_EQ(pictures_under(made), pictures_under(committed)) << "a picture is made but not committed, or the reverse";
  for (const fs::path& picture : pictures_under(committed)) {
    SCOPED_TRACE(picture.string());
    const auto want = iron::decode_image(read_file(committed / picture));
    const auto got = iron::decode_image(read_file(made / picture));
    ASSERT_TRUE(want && got);
    EXPECT_LE(share_differing(*want, *got), kMostPixelsThatMayDiffer) << "out of date: run make screenshots";
  }
}

}  // namespace
