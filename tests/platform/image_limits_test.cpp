// Hostile pictures: files made to cost minutes or gigabytes, big pictures scaled to the size they
// are shown at, and the total budget of the decoder that serves the promotions.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "feed_server.h"
#include "hostile_pictures.h"
#include "platform/image/image_decoder.h"
#include "platform/image/picture_decoder.h"

namespace {

// The highest memory use of the whole process so far, in kilobytes on Linux. It never falls, so a
// difference of two readings shows only growth beyond the earlier peak.
long peak_memory_kb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(ImageLimits, APngBombIsRefusedWithoutInflatingIt) {
  // The 64-bit type is needed because 2 shifted by 30 does not fit an int.
  const std::string bomb = feed_server::make_png_bomb(std::uint64_t{2} << 30);
  ASSERT_LT(bomb.size(), 4u << 20) << "a few megabytes of file";
  // Read after the file is built, so the cost of making it is not charged to the decoder.
  const long before = peak_memory_kb();
  EXPECT_FALSE(iron::decode_image(bomb));
  // The allowance is 64 MiB, far below the 2 GiB the data would inflate to.
  EXPECT_LT(peak_memory_kb() - before, 64 * 1024) << "kilobytes spent beyond the file";
  const auto plain = iron::decode_image(feed_server::make_grey_pixel_png());
  ASSERT_TRUE(plain) << "the same picture without the extra data decodes";
  EXPECT_EQ(plain->texel(0, 0), 0x808080ffu);
}

TEST(ImageLimits, NothingPastAPicturesLastRowIsInflated) {
  // 4096² black pixels take 16 MiB of the 32 GiB its 32 MB of data inflate to; decoding the rest
  // took a minute a picture.
  const std::string bomb = feed_server::make_png_bomb(std::uint64_t{32} << 30, 4096);
  // Makes sure the file really carries the surplus data; a small one would prove nothing.
  ASSERT_GT(bomb.size(), 30u << 20);
  const auto texture = iron::decode_image(bomb, {.max_width = 256, .max_height = 256});
  ASSERT_TRUE(texture) << "the picture itself is sound";
  EXPECT_EQ(texture->width, 256);
  EXPECT_EQ(texture->texel(128, 128), 0x000000ffu);
}

TEST(ImageLimits, ACancelledDecodeGivesUp) {
  // Set before any decode starts, so the outcome does not depend on timing. Each file is first
  // decoded without the flag, which shows that the flag alone causes the refusal.
  std::atomic<bool> cancel{true};
  for (const std::string& bytes : {feed_server::make_png(64, 64, 0x3a5f8f), feed_server::make_jpeg(64, 64, 0x3a5f8f),
                                   feed_server::make_progressive_jpeg(64, 64, 0)}) {
    EXPECT_TRUE(iron::decode_image(bytes)) << "decodes when not cancelled";
    EXPECT_FALSE(iron::decode_image(bytes, {.cancel = &cancel}));
  }
}

TEST(ImageLimits, AProgressiveJpegOfThousandsOfEmptyScansIsRefused) {
  const std::string many = feed_server::make_progressive_jpeg(1024, 1024, 5000);
  // A limit on file size would not catch this one: under 100 kB, yet its 5000 scans each concern a
  // picture of a million pixels.
  EXPECT_LT(many.size(), 100'000u);
  EXPECT_FALSE(iron::decode_image(many));
  const auto normal = iron::decode_image(feed_server::make_progressive_jpeg(1024, 1024, 0));
  ASSERT_TRUE(normal) << "an ordinary progressive picture decodes";
  EXPECT_EQ(normal->width, 1024);
}

TEST(ImageLimits, BigPicturesAreScaledDownToTheBoxTheyAreShownIn) {
  struct Case {
    const char* name;
    std::string bytes;
    iron::DecodeLimits limits;
    // The shape is kept and the tighter side decides: 1600 x 1200 into 1280 x 720 scales by 720 /
    // 1200 = 0.6 to 960 x 720. Into 150 x 150 the height comes to 112.5 and is rounded up to 113.
    int width, height;
  };
  const std::string png = feed_server::make_png(1000, 500, 0x3a5f8f);
  const std::string jpeg = feed_server::make_jpeg(1600, 1200, 0xc0392b);
  const Case cases[] = {
      {"png into a square", png, {.max_width = 256, .max_height = 256}, 256, 128},
      {"png into a tall box", png, {.max_width = 100, .max_height = 1000}, 100, 50},
      {"png already fits", png, {.max_width = 1000, .max_height = 500}, 1000, 500},
      {"jpeg into the screen", jpeg, {.max_width = 1280, .max_height = 720}, 960, 720},
      {"jpeg to one eighth and a bit", jpeg, {.max_width = 150, .max_height = 150}, 150, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto texture = iron::decode_image(c.bytes, c.limits);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, c.width);
    EXPECT_EQ(texture->height, c.height);
    EXPECT_EQ(texture->rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
    // The sample pictures are a plain colour with a lighter band along the diagonal: both stay where
    // they were once averaged.
    const std::uint32_t base = c.bytes == png ? 0x3a5f8f : 0xc0392b;
    struct Probe {
      int x, y;
      bool band;
    };
    // The middle lies in the band and the other three points outside it, so a shifted or badly
    // cropped result shows up.
    for (const Probe& p : {Probe{0, 0, false}, Probe{c.width - 1, c.height - 1, false},
                           Probe{c.width / 10, c.height / 10, false}, Probe{c.width / 2, c.height / 2, true}}) {
      const std::uint32_t texel = texture->texel(p.x, p.y);
      for (int shift : {8, 16, 24}) {
        const int channel = static_cast<int>((base >> (shift - 8)) & 0xff);
        // The band is halfway to white: a channel of 58 becomes 58 + 197 / 2 = 156.
        const int want = p.band ? channel + (255 - channel) / 2 : channel;
        EXPECT_LE(std::abs(static_cast<int>((texel >> shift) & 0xff) - want), 8) << p.x << "," << p.y;
      }
    }
  }
}

// Runs the decoder's frame work until `job` is done; false after 20 s.
bool wait_for(iron::PictureDecoder& decoder, const iron::PictureJob& job) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!job.done()) {
    if (std::chrono::steady_clock::now() > give_up) return false;
    // The decoder's frame work has to be run by the caller, as a game's frame would do it.
    decoder.pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The job may have finished after the last pump in the loop; one more lets the decoder take note
  // before the caller checks its counts.
  decoder.pump();
  return true;
}

TEST(PictureDecoder, DecodesOffTheCallersThreadWithinItsBudget) {
  std::vector<std::string> logs;
  // Room for two pictures of 4 MiB: they take 8, and a third would make 12.
  constexpr std::size_t kBudget = 10 << 20;
  iron::PictureDecoder decoder(kBudget, [&](std::string line) { logs.push_back(std::move(line)); });
  // At full size this would take 2048 * 2048 * 4 bytes, 16 MiB, more than the whole budget; only
  // the scaled size lets it in.
  const std::string big = feed_server::make_png(2048, 2048, 0x204060);
  const iron::DecodeLimits shown{.max_width = 1024, .max_height = 1024};  // 4 MB each once decoded

  std::vector<std::shared_ptr<const iron::PictureJob>> jobs;
  for (int i = 0; i < 4; ++i) jobs.push_back(decoder.decode(big, shown));
  EXPECT_EQ(decoder.pending(), 4u);
  std::vector<std::shared_ptr<const iron::Texture>> kept;
  for (const auto& job : jobs) {
    ASSERT_TRUE(wait_for(decoder, *job));
    // Holding the textures keeps their bytes counted; if they were let go, a later picture could
    // fit.
    kept.push_back(job->texture());
  }
  const auto placeholder = iron::placeholder_texture();
  EXPECT_EQ(kept[0]->width, 1024);
  EXPECT_NE(kept[1], placeholder);
  EXPECT_EQ(kept[2], placeholder) << "a third would pass the budget";
  EXPECT_EQ(kept[3], placeholder);
  EXPECT_EQ(decoder.bytes_in_use(), std::size_t{8} << 20);
  // Two pictures were turned away, yet the budget is reported once.
  ASSERT_EQ(logs.size(), 1u) << "one line, not one per picture";
  EXPECT_NE(logs[0].find("10 MB"), std::string::npos) << logs[0];

  // Jobs go first, then the textures. The memory comes back only when both holders are gone, since
  // `kept` still shares the textures.
  jobs.clear();
  EXPECT_EQ(decoder.pending(), 0u);
  kept.clear();
  EXPECT_EQ(decoder.bytes_in_use(), 0u) << "pictures no longer shown give their memory back";
  const auto again = decoder.decode(big, shown);
  ASSERT_TRUE(wait_for(decoder, *again));
  EXPECT_NE(again->texture(), placeholder);
  // The picture fits again, so there is nothing new to report.
  EXPECT_EQ(logs.size(), 1u);
}

TEST(PictureDecoder, BadBytesGetThePlaceholderAndDroppedJobsAreNotWaitedFor) {
  iron::PictureDecoder decoder(iron::kDefaultPictureBudget, [](std::string) {});
  const std::string big = feed_server::make_png(1024, 1024, 0x204060);
  // The returned job is not stored, so its last owner outside the decoder is gone before the next
  // call.
  for (int i = 0; i < 20; ++i) decoder.decode(big, {});  // dropped at once
  auto bad = decoder.decode("not a picture", {});
  ASSERT_TRUE(wait_for(decoder, *bad));
  // The bad job is already done, so this counts jobs somebody still holds and not unfinished work.
  EXPECT_EQ(decoder.pending(), 1u) << "only the job still held";
  EXPECT_EQ(bad->texture(), iron::placeholder_texture());
  // The shared placeholder is not charged to the budget.
  EXPECT_EQ(decoder.bytes_in_use(), 0u);
  bad.reset();
  EXPECT_EQ(decoder.pending(), 0u);
}

}  // namespace
