#include "platform/net/picture.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// clang-format off
#include <png.h>
#include <jpeglib.h>
// clang-format on

namespace wp {

namespace {

Rgba pack(const unsigned char* p) { return rgba(p[0], p[1], p[2], p[3]); }

bool decodePng(const std::string& bytes, Image& out, std::string& why, int maxSide) {
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        why = std::string("bad PNG: ") + img.message;
        return false;
    }
    if (img.width < 1 || img.height < 1 || img.width > png_uint_32(maxSide) ||
        img.height > png_uint_32(maxSide)) {
        why = "PNG of " + std::to_string(img.width) + " x " + std::to_string(img.height) +
              " pixels is too large";
        png_image_free(&img);
        return false;
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> buf(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) {
        why = std::string("bad PNG: ") + img.message;
        png_image_free(&img);
        return false;
    }
    out = Image(int(img.width), int(img.height));
    for (std::size_t i = 0; i < out.px.size(); ++i) out.px[i] = pack(&buf[4 * i]);
    return true;
}

// libjpeg reports errors by calling error_exit, which must not return: it jumps back to the
// decoder. Its warnings (corrupt or missing data, a truncated file among them) count as errors too:
// libjpeg would fill the missing part with grey and call it a picture.
struct JpegErrors {
    // Must stay the first member: libjpeg knows only this part, and jpegFail casts its address
    // back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf back;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr c) {
    auto* e = reinterpret_cast<JpegErrors*>(c->err);
    c->err->format_message(c, e->message);
    std::longjmp(e->back, 1);
}

// libjpeg passes -1 for a warning and 0 or more for trace messages, which are dropped here.
void jpegMessage(j_common_ptr c, int level) {
    if (level < 0) jpegFail(c);
}

// No object with a destructor may be made between the setjmp and a jump back to it: the buffers
// live in the caller.
bool decodeJpegInto(const std::string& bytes, Image& out, std::vector<unsigned char>& row, std::string& why,
                    int maxSide) {
    jpeg_decompress_struct c;
    JpegErrors err;
    c.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegMessage;
    if (setjmp(err.back)) {
        why = std::string("bad JPEG: ") + err.message;
        jpeg_destroy_decompress(&c);
        return false;
    }
    jpeg_create_decompress(&c);
    jpeg_mem_src(&c, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&c, TRUE);
    if (c.image_width < 1 || c.image_height < 1 || c.image_width > JDIMENSION(maxSide) ||
        c.image_height > JDIMENSION(maxSide)) {
        std::snprintf(err.message, sizeof err.message, "%u x %u pixels is too large", unsigned(c.image_width),
                      unsigned(c.image_height));
        std::longjmp(err.back, 1);
    }
    c.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c);
    out.w = int(c.output_width);
    out.h = int(c.output_height);
    out.px.assign(std::size_t(out.w) * std::size_t(out.h), 0);
    row.resize(std::size_t(c.output_width) * 3);
    while (c.output_scanline < c.output_height) {
        int y = int(c.output_scanline);
        unsigned char* rows[1] = {row.data()};
        jpeg_read_scanlines(&c, rows, 1);
        for (int x = 0; x < out.w; ++x) {
            const unsigned char* p = &row[std::size_t(x) * 3];
            out.px[std::size_t(y) * std::size_t(out.w) + std::size_t(x)] = rgba(p[0], p[1], p[2]);
        }
    }
    jpeg_finish_decompress(&c);
    jpeg_destroy_decompress(&c);
    return true;
}

}  // namespace

bool decodePicture(const std::string& bytes, Image& out, std::string* why, int maxSide) {
    static const char kPng[] = "\x89PNG\r\n\x1a\n";
    std::string reason;
    bool ok = false;
    if (bytes.size() >= 8 && bytes.compare(0, 8, kPng, 8) == 0) {
        ok = decodePng(bytes, out, reason, maxSide);
    } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xFF\xD8\xFF", 3) == 0) {
        // Decoded into a local image, as damage halfway through the file would leave it partly
        // filled; it is moved to the caller only on success.
        Image img;
        std::vector<unsigned char> row;
        ok = decodeJpegInto(bytes, img, row, reason, maxSide);
        if (ok) out = std::move(img);
    } else {
        reason = "neither a PNG nor a JPEG";
    }
    if (!ok && why) *why = reason;
    return ok;
}

}  // namespace wp
