// Screenshots as PNG files: 8-bit RGBA, rows top first, compressed with zlib. Only what a
// screenshot needs; nothing here reads PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Frontend {

// The complete file: signature, IHDR, one IDAT and IEND. `rgba` holds width*height*4 bytes.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::vector<std::uint8_t>& rgba);
// False with `error` set when the image is malformed or the file cannot be written.
bool WritePng(const std::filesystem::path& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace Frontend
