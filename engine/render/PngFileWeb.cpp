// PNG pictures where there is no libpng (the web build): stb reads and writes them.
#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace furrow {
// Moves textures to and from PNG through stb, with four bytes a pixel in both directions. Rows are
// flipped both ways, because a PNG starts at its top row and a Texture at its bottom one. Failures
// are logged and come back as false or nullopt. Loading runs from the cheap checks to the costly
// step: read the file, parse the header, compare the size with the limits, then decode.
bool SavePng(const Texture& image, const std::string& path) {
    if (image.width() <= 0 || image.height() <= 0) {
        Log::Warning("[render] an empty image is not saved to " + path);
        return false;
    }
    // Our rows run bottom to top; the writer is told to flip them.
    stbi_flip_vertically_on_write(1);
    const int ok = stbi_write_png(path.c_str(), image.width(), image.height(), 4,
                                  image.pixels().data(), image.width() * 4);
    if (!ok) {
        Log::Error("[render] could not write " + path);
        return false;
    }
    return true;
}

std::optional<Texture> LoadPng(const std::string& path) {
    const FileReadResult file = ReadWholeFile(path);
    if (!file.ok()) {
        Log::Error("[render] could not read " + file.error);
        return std::nullopt;
    }
    if (file.bytes.empty()) {
        Log::Error("[render] could not read " + path + ": the file is empty");
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const stbi_uc*>(file.bytes.data());
    const int size = static_cast<int>(file.bytes.size());
    int w = 0, h = 0, channels = 0;
    // The header alone gives width and height, so an oversized picture is turned away before stb
    // allocates memory for its pixels.
    if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        Log::Error("[render] could not read " + path + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    // The product is taken in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the pixel
    // limit.
    if (static_cast<std::uint32_t>(w) > kMaxPngSide ||
        static_cast<std::uint32_t>(h) > kMaxPngSide ||
        static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kMaxPngPixels) {
        Log::Error("[render] could not read " + path + ": the picture claims " + std::to_string(w) +
                   " x " + std::to_string(h) + " pixels, more than is allowed");
        return std::nullopt;
    }
    stbi_set_flip_vertically_on_load(1);
    // The final 4 asks for RGBA whatever the file stores; `channels` still reports the file's own
    // count, so the copy below multiplies by 4 instead.
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!pixels) {
        Log::Error("[render] could not decode " + path + ": " + stbi_failure_reason());
        return std::nullopt;
    }
    std::vector<uint8_t> buffer(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    return Texture::FromPixels(path, w, h, std::move(buffer));
}

}  // namespace furrow
