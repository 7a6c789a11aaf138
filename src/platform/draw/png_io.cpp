#include "platform/draw/png_io.h"

#include <cstdio>
#include <memory>
#include <vector>

// stb's PNG writer and reader (compiled in stb_image_impl.cpp).
#define STBI_WRITE_NO_STDIO
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace wp {

namespace {

// Adds to the end, so the result is right however many pieces the encoder delivers.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* p = static_cast<const unsigned char*>(data);
    out->insert(out->end(), p, p + size);
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; it also flushes
    // buffered data, so its failure means the file is incomplete.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

}  // namespace

bool writePng(const Image& img, const std::string& path) {
    if (img.w <= 0 || img.h <= 0) return false;
    std::vector<unsigned char> rgbaBytes(std::size_t(img.w) * img.h * 4);
    for (std::size_t i = 0; i < img.px.size(); ++i) {
        Rgba c = img.px[i];
        rgbaBytes[i * 4 + 0] = static_cast<unsigned char>(redOf(c));
        rgbaBytes[i * 4 + 1] = static_cast<unsigned char>(greenOf(c));
        rgbaBytes[i * 4 + 2] = static_cast<unsigned char>(blueOf(c));
        rgbaBytes[i * 4 + 3] = static_cast<unsigned char>(alphaOf(c));
    }
    std::vector<unsigned char> file;
    if (!stbi_write_png_to_func(appendBytes, &file, img.w, img.h, 4, rgbaBytes.data(), img.w * 4) ||
        file.empty())
        return false;
    // Written beside the target and renamed, so a reader never sees half a file.
    std::string tmp = path + ".tmp";
    if (!writeFile(tmp, file) || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool readPng(const std::string& path, Image& out) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!f) return false;
    std::vector<unsigned char> file;
    unsigned char buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f.get())) > 0) file.insert(file.end(), buf, buf + n);
    // fread returns 0 both at the end and on an error, so ferror tells them apart. The size limit
    // keeps the cast to int below from overflowing.
    if (std::ferror(f.get()) || file.empty() || file.size() > 0x7fffffff) return false;
    int w = 0, h = 0, channels = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> px(
        stbi_load_from_memory(file.data(), int(file.size()), &w, &h, &channels, 4), &stbi_image_free);
    if (!px || w <= 0 || h <= 0) return false;
    Image img(w, h);
    const unsigned char* p = px.get();
    for (std::size_t i = 0; i < img.px.size(); ++i)
        img.px[i] = rgba(p[i * 4], p[i * 4 + 1], p[i * 4 + 2], p[i * 4 + 3]);
    out = std::move(img);
    return true;
}

}  // namespace wp
