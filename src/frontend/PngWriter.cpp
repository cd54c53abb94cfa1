/*
 * Encodes RGBA pixels as a PNG in memory, then writes the bytes to disk in one go. WritePng checks
 * the dimensions and buffer size before calling EncodePng, which builds the header, compressed
 * rows and end marker through PutChunk. Failures to validate or write come back as false with a
 * message.
 */
#include "frontend/PngWriter.h"

#include <zlib.h>

#include <fstream>

namespace Frontend {
namespace {

// Most significant byte first, as PNG requires: 384 becomes 0, 0, 1, 128.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data, then the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  // The checksum starts here, after the length field, which it must not cover.
  std::size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0L, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

// Expects width * height * 4 bytes with the top row first; rows are copied in the order given.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
  static constexpr std::uint8_t kSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace
  PutChunk(out, "IHDR", header);

  // Each row starts with filter type 0 (none): screenshots are small enough as they are.
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> raw;
  // One filter byte per row: a 2x3 image takes (8 + 1) * 3 = 27 bytes.
  raw.reserve((rowBytes + 1) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    auto row = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // Room for the worst case; compress2 replaces packedSize with the size used, and the resize
  // drops the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_DEFAULT_COMPRESSION);
  packed.resize(packedSize);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  // The sign is tested before the casts, which would turn negatives into huge values. Multiplying
  // as size_t avoids int overflow. A 100x50 image needs exactly 20000 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    error = "image of " + std::to_string(width) + "x" + std::to_string(height) + " has " +
            std::to_string(rgba.size()) + " bytes";
    return false;
  }
  std::vector<std::uint8_t> file = EncodePng(width, height, rgba);
  std::ofstream stream(path, std::ios::binary | std::ios::trunc);
  stream.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  // Closing flushes buffered bytes, so the check below also catches late write errors, as well as
  // a failed open.
  stream.close();
  if (!stream) {
    error = "cannot write " + path.string();
    return false;
  }
  return true;
}

}  // namespace Frontend
