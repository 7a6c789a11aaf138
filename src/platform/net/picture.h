#pragma once
#include <string>

#include "platform/draw/image.h"

namespace wp {

// Decodes a PNG or a JPEG held in memory (told apart by their signatures) with libpng and
// libjpeg. False, with the reason in `why`, for anything else, a damaged or truncated file, or a
// picture wider or taller than maxSide pixels (refused before its pixels are allocated).
bool decodePicture(const std::string& bytes, Image& out, std::string* why = nullptr, int maxSide = 2048);

}  // namespace wp
