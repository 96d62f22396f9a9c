#pragma once
// Reading and writing RGBA images as PNG files (screenshots, generated art).

#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace furrow {

// What either reader takes: far above any picture the game makes, far below what would
// exhaust memory when a damaged header claims a huge size.
inline constexpr std::uint32_t kMaxPngSide = 16384;
inline constexpr std::uint64_t kMaxPngPixels = std::uint64_t{8192} * 8192;

// Logs and returns false when the file cannot be written.
bool SavePng(const Texture& image, const std::string& path);
// Any PNG, converted to RGBA8; nullopt (and a log line) when it cannot be read.
std::optional<Texture> LoadPng(const std::string& path);

}  // namespace furrow
