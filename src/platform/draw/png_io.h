#pragma once
#include <string>

#include "platform/draw/image.h"

namespace wp {

// 8-bit RGBA PNG files. Both return false (and leave no partial result) on failure.
bool writePng(const Image& img, const std::string& path);
bool readPng(const std::string& path, Image& out);

}  // namespace wp
