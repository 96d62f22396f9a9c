#pragma once
// Reading and writing RGBA images as PNG files (screenshots, generated art).

#include <optional>
#include <string>

#include "engine/render/Texture.h"

namespace furrow {

// Logs and returns false when the file cannot be written.
bool SavePng(const Texture& image, const std::string& path);
// Any PNG, converted to RGBA8; nullopt (and a log line) when it cannot be read.
std::optional<Texture> LoadPng(const std::string& path);

}  // namespace furrow
