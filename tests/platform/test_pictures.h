#pragma once
// Pictures as the network would bring them: a PNG made by the engine's writer, a JPEG by libjpeg.
#include <jpeglib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/draw/image.h"
#include "platform/draw/png_io.h"

namespace wp::test {

// A w × h picture: four quarters in four colours, so a decoder that swaps channels or rows shows.
inline Image quarters(int w, int h) {
    Image img(w, h);
    const Rgba c[4] = {rgba(230, 40, 40), rgba(40, 200, 60), rgba(40, 60, 230), rgba(250, 230, 60)};
    // In a 4 × 4 picture, x = 3 and y = 1 give 0 * 2 + 6 / 4 = 1, the second colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.at(x, y) = c[(y * 2 / h) * 2 + x * 2 / w];
    return img;
}

inline std::string pngBytes(const Image& img) {
    auto path =
        std::filesystem::temp_directory_path() / ("wickputt-picture-" + std::to_string(::getpid()) + ".png");
    writePng(img, path.string());
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::filesystem::remove(path);
    return ss.str();
}

inline std::string jpegBytes(const Image& img, int quality = 95) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates its own, which the caller must free.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = JDIMENSION(img.w);
    c.image_height = JDIMENSION(img.h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, quality, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::string row(std::size_t(img.w) * 3, '\0');
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < img.w; ++x) {
            Rgba p = img.at(x, int(c.next_scanline));
            row[std::size_t(x) * 3] = char(redOf(p));
            row[std::size_t(x) * 3 + 1] = char(greenOf(p));
            row[std::size_t(x) * 3 + 2] = char(blueOf(p));
        }
        JSAMPROW r = reinterpret_cast<JSAMPROW>(row.data());
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    // The size is final only after finishing, and the bytes must be copied before the buffer is
    // freed.
    std::string out(reinterpret_cast<char*>(buf), size);
    jpeg_destroy_compress(&c);
    std::free(buf);
    return out;
}

}  // namespace wp::test
