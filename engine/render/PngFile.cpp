/*
 * Converts between Texture and PNG files through libpng's simplified png_image API, with 8-bit
 * RGBA in memory on both sides. Loading reads the whole file first, checks the size in the header,
 * and only then allocates and decodes the pixels.
 */
#include "engine/render/PngFile.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/FileRead.h"
#include "engine/core/Log.h"

namespace furrow {
bool SavePng(const Texture& image, const std::string& path) {
    if (image.width() <= 0 || image.height() <= 0) {
        Log::Warning("[render] an empty image is not saved to " + path);
        return false;
    }
    png_image png;
    // libpng expects the struct zeroed, with the version set, before its first call.
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width());
    png.height = static_cast<png_uint_32>(image.height());
    png.format = PNG_FORMAT_RGBA;
    // Our rows run bottom to top; a negative stride tells the writer so.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.pixels().data(), stride, nullptr)) {
        Log::Error("[render] could not write " + path + ": " + png.message);
        png_image_free(&png);
        return false;
    }
    return true;
}

std::optional<Texture> LoadPng(const std::string& path) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    // The decoder reads from these bytes until png_image_finish_read is done, so they have to stay
    // alive that long.
    const FileReadResult file = ReadWholeFile(path);
    if (!file.ok()) {
        Log::Error("[render] could not read " + file.error);
        return std::nullopt;
    }
    if (file.bytes.empty()) {
        Log::Error("[render] could not read " + path + ": the file is empty");
        return std::nullopt;
    }
    if (!png_image_begin_read_from_memory(&png, file.bytes.data(), file.bytes.size())) {
        Log::Error("[render] could not read " + path + ": " + png.message);
        return std::nullopt;
    }
    // Tested before the pixel buffer is allocated. The product is taken in 64 bits so it can't
    // wrap; 16384 x 4096 just fits, while 16384 x 16384 passes the side test but not the pixel
    // limit.
    if (png.width > kMaxPngSide || png.height > kMaxPngSide ||
        std::uint64_t{png.width} * png.height > kMaxPngPixels) {
        Log::Error("[render] could not read " + path + ": the picture claims " +
                   std::to_string(png.width) + " x " + std::to_string(png.height) +
                   " pixels, more than is allowed");
        png_image_free(&png);
        return std::nullopt;
    }
    // Reading the header filled in the file's own format; replacing it asks for conversion to
    // RGBA. It must come before the size and stride macros, which depend on it: 100 x 50 pixels
    // then need 20000 bytes.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> buffer(PNG_IMAGE_SIZE(png));
    // Negative as in SavePng, so the bottom row lands first in the buffer.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(png));
    if (!png_image_finish_read(&png, nullptr, buffer.data(), stride, nullptr)) {
        Log::Error("[render] could not decode " + path + ": " + png.message);
        png_image_free(&png);
        return std::nullopt;
    }
    return Texture::FromPixels(path, static_cast<int>(png.width), static_cast<int>(png.height),
                               std::move(buffer));
}

}  // namespace furrow
