#include "hostile_pictures.h"

#include <zlib.h>

#include <cstdio>  // jpeglib.h needs FILE declared
#include <algorithm>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace feed_server {

namespace {

void put_be32(std::string& bytes, std::uint32_t v) {
  for (int b = 3; b >= 0; --b) bytes += static_cast<char>(v >> (8 * b));
}

std::string png_chunk(const std::string& type, const std::string& data) {
  std::string chunk;
  put_be32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += type + data;
  const std::string crc_input = type + data;
  put_be32(chunk, static_cast<std::uint32_t>(::crc32(0, reinterpret_cast<const Bytef*>(crc_input.data()),
                                                      static_cast<uInt>(crc_input.size()))));
  return chunk;
}

// A PNG of `side` × `side` grey pixels with `data` as its compressed image data.
std::string grey_png(const std::string& data, std::uint32_t side = 1) {
  std::string ihdr;
  put_be32(ihdr, side);
  put_be32(ihdr, side);
  ihdr += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, not interlaced
  return std::string("\x89PNG\r\n\x1a\n", 8) + png_chunk("IHDR", ihdr) + png_chunk("IDAT", data) + png_chunk("IEND", "");
}

}  // namespace

// A valid PNG of `side` × `side` black pixels whose image data inflates to `inflated` bytes: one
// compressed block of zeros (filter bytes and pixels alike), repeated (each block stands alone
// after a full flush), then the end.
std::string make_png_bomb(std::uint64_t inflated, std::uint32_t side) {
  constexpr std::size_t kBlock = 1 << 20;
  const std::string zeros(kBlock, '\0');
  z_stream z{};
  deflateInit(&z, 9);
  std::string block(deflateBound(&z, kBlock), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
  z.avail_in = kBlock;
  z.next_out = reinterpret_cast<Bytef*>(block.data());
  z.avail_out = static_cast<uInt>(block.size());
  deflate(&z, Z_FULL_FLUSH);
  block.resize(block.size() - z.avail_out);
  const std::string header = block.substr(0, 2);  // the zlib header comes once
  const std::string body = block.substr(2);
  deflateEnd(&z);

  std::string data = header;
  uLong adler = adler32(0, nullptr, 0);
  const uLong block_adler = adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(zeros.data()), kBlock);
  for (std::uint64_t done = 0; done < inflated; done += kBlock) {
    data += body;
    adler = adler32_combine(adler, block_adler, kBlock);
  }
  data += std::string("\x03\x00", 2);  // an empty final block
  put_be32(data, static_cast<std::uint32_t>(adler));
  return grey_png(data, side);
}

// The same picture as it should be: a filter byte and one pixel.
std::string make_grey_pixel_png() {
  const Bytef raw[2] = {0, 0x80};
  std::string data(compressBound(2), '\0');
  uLongf size = data.size();
  compress(reinterpret_cast<Bytef*>(data.data()), &size, raw, 2);
  data.resize(size);
  return grey_png(data);
}

// A progressive JPEG of `width` × `height`, then `extra_scans` more scans that carry no data.
namespace {

// A JPEG of `width` × `height` whose every row is `row` (`components` bytes a pixel of
// `space`), encoded with the library's defaults, then `configure`d.
template <class Configure>
std::string encode_jpeg(int width, int height, const std::vector<unsigned char>& row, int components,
                        J_COLOR_SPACE space, Configure configure) {
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = space;
  jpeg_set_defaults(&info);
  configure(info);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW r = const_cast<unsigned char*>(row.data());
    jpeg_write_scanlines(&info, &r, 1);
  }
  jpeg_finish_compress(&info);
  std::string jpeg(reinterpret_cast<char*>(out), size);
  std::free(out);
  jpeg_destroy_compress(&info);
  return jpeg;
}

}  // namespace

std::string make_progressive_jpeg(int width, int height, int extra_scans) {
  std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x) row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(x);
  std::string jpeg = encode_jpeg(width, height, row, 3, JCS_RGB, [](jpeg_compress_struct& info) { jpeg_simple_progression(&info); });

  // Before the end marker: scans of the luminance's AC coefficients, each an empty scan header.
  const std::string scan("\xFF\xDA\x00\x08\x01\x01\x00\x01\x3F\x00", 10);
  std::string tail;
  for (int i = 0; i < extra_scans; ++i) tail += scan;
  jpeg.insert(jpeg.size() - 2, tail);
  return jpeg;
}

std::string make_interlaced_png(int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::string out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t size) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), size);
      },
      nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  std::vector<png_bytep> rows;
  for (int y = 0; y < height; ++y) {
    unsigned char* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
    for (int x = 0; x < width; ++x) {
      row[x * 3] = static_cast<unsigned char>(y * 255 / std::max(1, height - 1));
      row[x * 3 + 1] = static_cast<unsigned char>(x * 255 / std::max(1, width - 1));
    }
    rows.push_back(row);
  }
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string make_cmyk_jpeg(int width, int height, std::uint32_t colour) {
  // Stored inverted, as print software writes it beside its Adobe marker.
  const unsigned char r = colour >> 16 & 0xff, g = colour >> 8 & 0xff, b = colour & 0xff;
  const unsigned char k = std::max({r, g, b});
  const auto light = [k](unsigned char c) { return static_cast<unsigned char>(k == 0 ? 0 : c * 255 / k); };
  std::vector<unsigned char> row;
  for (int x = 0; x < width; ++x) row.insert(row.end(), {light(r), light(g), light(b), k});
  return encode_jpeg(width, height, row, 4, JCS_CMYK, [](jpeg_compress_struct& info) {
    jpeg_set_colorspace(&info, JCS_YCCK);
    info.write_Adobe_marker = TRUE;
  });
}

}  // namespace feed_server
