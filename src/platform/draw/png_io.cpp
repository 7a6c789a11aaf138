#include "platform/draw/png_io.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace wp {

bool writePng(const Image& img, const std::string& path) {
    if (img.w <= 0 || img.h <= 0) return false;
    std::vector<png_byte> bytes(std::size_t(img.w) * img.h * 4);
    for (std::size_t i = 0; i < img.px.size(); ++i) {
        Rgba c = img.px[i];
        bytes[i * 4 + 0] = png_byte(redOf(c));
        bytes[i * 4 + 1] = png_byte(greenOf(c));
        bytes[i * 4 + 2] = png_byte(blueOf(c));
        bytes[i * 4 + 3] = png_byte(alphaOf(c));
    }
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    im.width = png_uint_32(img.w);
    im.height = png_uint_32(img.h);
    im.format = PNG_FORMAT_RGBA;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = path + ".tmp";
    if (!png_image_write_to_file(&im, tmp.c_str(), 0, bytes.data(), 0, nullptr)) {
        std::remove(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& out) {
    png_image im{};
    im.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&im, path.c_str())) return false;
    im.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(im));
    if (!png_image_finish_read(&im, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&im);
        return false;
    }
    Image img(int(im.width), int(im.height));
    for (std::size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = rgba(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
    out = std::move(img);
    return true;
}

}  // namespace wp
