// Decoding downloaded bytes into textures: the formats the feed uses, and the bytes that must
// come out as "no picture" instead of a crash or a huge allocation.
#include <gtest/gtest.h>

#include <zlib.h>

#include <random>

#include "feed_server.h"
#include "hostile_pictures.h"
#include "platform/image/image_decoder.h"

namespace {

// Overwrites four bytes in place, highest byte first, as PNG stores its numbers: 60000 becomes 00
// 00 EA 60. The string must already reach `at` + 3.
void put_be32(std::string& bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t b = 0; b < 4; ++b) bytes[at + b] = static_cast<char>(v >> (24 - 8 * b));
}

// A PNG whose header claims `width` × `height`, with the header's checksum made to match.
std::string png_claiming(std::uint32_t width, std::uint32_t height) {
  // Any small valid picture will do, since only its header is rewritten. After the 8 signature
  // bytes come the chunk's length and, at 12, its name; the width is at 16, the height at 20 and
  // the checksum at 29.
  std::string png = feed_server::make_png(2, 2, 0x000000);
  put_be32(png, 16, width);
  put_be32(png, 20, height);
  // Has to come after both writes, because the checksum covers the 4 name bytes and the 13 header
  // bytes, 17 from offset 12. With a stale checksum the file could be refused for that and not for
  // its size.
  put_be32(png, 29, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
  return png;
}

TEST(ImageDecoder, DecodesPngAndJpegIntoRgba) {
  struct Case {
    const char* name;
    std::string bytes;
    int width, height;
    // PNG is lossless and must match exactly; JPEG may shift a channel a little.
    int tolerance;  // per channel
  };
  // CMYK is what print software writes; the library itself turns it into no RGB.
  const Case cases[] = {{"png", feed_server::make_png(30, 20, 0x3a5f8f), 30, 20, 0},
                        {"jpeg", feed_server::make_jpeg(64, 48, 0xc0392b), 64, 48, 6},
                        {"cmyk jpeg", feed_server::make_cmyk_jpeg(64, 48, 0xc0392b), 64, 48, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto texture = iron::decode_image(c.bytes);
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, c.width);
    EXPECT_EQ(texture->height, c.height);
    ASSERT_EQ(texture->rgba.size(), static_cast<std::size_t>(c.width * c.height * 4));
    const std::uint32_t texel = texture->texel(0, 0);
    // The name is compared as a std::string because comparing two char pointers would compare
    // addresses.
    const std::uint32_t wanted = c.name == std::string("png") ? 0x3a5f8f : 0xc0392b;
    for (int shift : {8, 16, 24}) {
      // A texel holds red in its top byte and alpha in its lowest, while the wanted colour has no
      // alpha and sits 8 bits lower. For 0x3a5f8f the red 0x3a is at bit 24 of the texel and at
      // bit 16 of the colour.
      const int got = static_cast<int>((texel >> shift) & 0xff), want = static_cast<int>((wanted >> (shift - 8)) & 0xff);
      EXPECT_LE(std::abs(got - want), c.tolerance) << "channel at bit " << shift;
    }
    EXPECT_EQ(texel & 0xff, 0xffu) << "opaque";
    // One past the last column must read as nothing, not as the first pixel of the next row.
    EXPECT_EQ(texture->texel(c.width, 0), 0u) << "outside the texture";
  }
}

TEST(ImageDecoder, InterlacedPngsComeTogetherRowByRowAndCutShortAreRefused) {
  const std::string png = feed_server::make_interlaced_png(37, 29);
  const auto texture = iron::decode_image(png);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->width, 37);
  ASSERT_EQ(texture->height, 29);
  // Odd rows such as 1 and 7 arrive only in the last interlace pass, while row 0 begins in the
  // first, so the points check that the passes are put together in the right places.
  for (int y : {0, 1, 7, 14, 28})
    for (int x : {0, 3, 36}) {
      const std::uint32_t texel = texture->texel(x, y);
      // Red grows down the picture and green across it, both from 0 to 255 in whole numbers: row 7
      // gives 7 * 255 / 28 = 63, column 3 gives 3 * 255 / 36 = 21.
      EXPECT_EQ(texel >> 24, static_cast<std::uint32_t>(y * 255 / 28)) << x << "," << y;
      EXPECT_EQ(texel >> 16 & 0xff, static_cast<std::uint32_t>(x * 255 / 36)) << x << "," << y;
    }
  // Forty bytes are more than the 12-byte end chunk, so image data is lost too.
  EXPECT_FALSE(iron::decode_image(png.substr(0, png.size() - 40))) << "the last pass never came";
}

TEST(ImageDecoder, RefusesWhatIsNoPictureOrTooBig) {
  const std::string png = feed_server::make_png(16, 16, 0x123456);
  // The image data chunk: its length field starts 4 bytes before its name.
  const std::size_t idat = png.find("IDAT") - 4;
  std::string empty_chunk = png;
  // The explicit length of 12 keeps the zero bytes, which would otherwise end the string at once:
  // 4 of length, 4 of name, 4 of checksum.
  std::string empty_idat("\0\0\0\0IDAT\0\0\0\0", 12);
  // With no data in the chunk, the checksum covers its name alone.
  put_be32(empty_idat, 8, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4)));
  empty_chunk.insert(idat, empty_idat);
  std::string long_chunk = png;
  // Writes a length of 0x7ffffff0, 16 bytes short of 2 GiB, over the real one; the file itself
  // stays small.
  long_chunk.replace(idat, 4, "\x7f\xff\xff\xf0");
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t max_pixels;
  };
  const Case cases[] = {
      {"empty", "", iron::kMaxImagePixels},
      {"text", "<html>404</html>", iron::kMaxImagePixels},
      {"cut short", png.substr(0, png.size() / 2), iron::kMaxImagePixels},
      {"only the signature", png.substr(0, 8), iron::kMaxImagePixels},
      {"a header claiming 60000 x 60000", png_claiming(60000, 60000), iron::kMaxImagePixels},
      {"a header claiming 1 x 4 billion", png_claiming(1, 0xFFFFFFFF), iron::kMaxImagePixels},
      {"a real picture over a lower limit", png, 255},
      {"a chunk claiming 2 GiB", long_chunk, iron::kMaxImagePixels},
      {"a gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", iron::kMaxImagePixels},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(iron::decode_image(c.bytes, {.max_pixels = c.max_pixels}));
    // The placeholder call is given no limit of its own, so the row with the lowered limit is left
    // out: its picture is sound and would decode there.
    if (c.max_pixels == iron::kMaxImagePixels) {
      EXPECT_EQ(iron::decode_image_or_placeholder(c.bytes), iron::placeholder_texture());
    }
  }
  // 16 x 16 is 256 pixels: refused at 255 above, accepted here, so the limit is inclusive.
  EXPECT_TRUE(iron::decode_image(png, {.max_pixels = 256})) << "exactly at the limit";
  EXPECT_TRUE(iron::decode_image(empty_chunk)) << "an empty image data chunk is allowed";
}

TEST(ImageDecoder, DamagedFilesDecodeToSomethingConsistentOrNothing) {
  // What a bad connection or a bad server makes of a picture: bytes overwritten and files cut,
  // at places spread over the whole file. Under the sanitizers this also checks every access.
  std::mt19937 random(7);
  // The seed is fixed, so a failing attempt comes back on the next run.
  for (const std::string& good : {feed_server::make_png(40, 30, 0x3a5f8f), feed_server::make_jpeg(40, 30, 0xc0392b)}) {
    for (int attempt = 0; attempt < 3000; ++attempt) {
      std::string bytes = good;
      std::uniform_int_distribution<std::size_t> where(0, bytes.size() - 1);
      if (attempt % 4 == 0) {
        // Every fourth attempt cuts the file to between 0 and size - 1 bytes, so at least one byte
        // is lost.
        bytes.resize(where(random));
      } else {
        // Overwrites one to three bytes; places may repeat and a byte may get its old value, so
        // some files can stay intact.
        for (int n = 0; n < 1 + attempt % 3; ++n) bytes[where(random)] = static_cast<char>(random());
      }
      const auto texture = iron::decode_image(bytes);
      // Refusing is a correct answer here; only a texture that does come back has to agree with
      // its own size.
      if (!texture) continue;
      EXPECT_GT(texture->width, 0);
      EXPECT_GT(texture->height, 0);
      EXPECT_EQ(texture->rgba.size(), static_cast<std::size_t>(texture->width) * texture->height * 4);
    }
  }
}

TEST(ImageDecoder, PicturesCoverTheWholeTextureAroundTheirPivot) {
  const auto placeholder = iron::placeholder_texture();
  ASSERT_TRUE(placeholder);
  EXPECT_GT(placeholder->width, 0);
  const iron::PictureRef p = iron::whole_picture(placeholder, 0.0f, 0.0f);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->texture, placeholder);
  EXPECT_EQ(p->x, 0.0f);
  EXPECT_EQ(p->y, 0.0f);
  EXPECT_EQ(p->width, static_cast<float>(placeholder->width));
  EXPECT_EQ(p->height, static_cast<float>(placeholder->height));
  EXPECT_EQ(p->pivot_x, 0.0f);
  EXPECT_FALSE(iron::whole_picture(nullptr, 0.5f, 0.5f));
  // A texture left as constructed has no picture to cover, and is refused like a null one.
  EXPECT_FALSE(iron::whole_picture(std::make_shared<iron::Texture>(), 0.5f, 0.5f));
}

}  // namespace
