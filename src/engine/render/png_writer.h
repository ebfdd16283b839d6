#pragma once
// Writes RGBA8 pixels (rows top to bottom) to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string* error);

}  // namespace engine
