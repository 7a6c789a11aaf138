// stb's PNG writer and reader, compiled once here for png_io.cpp. The writer carries its own
// deflate and the reader its own inflate, so the same code builds for every target without libpng
// or zlib. Only PNG is read. Kept in a file of its own so that the static analysis, which reports
// what it finds in code it follows into, reads only our own code (scripts/tidy.sh skips this file).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>
