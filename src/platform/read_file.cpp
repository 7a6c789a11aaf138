#include "platform/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace wp {

namespace {

FileText refused(std::string why) {
    FileText f;
    f.status = ReadStatus::Refused;
    f.why = std::move(why);
    return f;
}

std::string limitText(std::size_t maxBytes) { return "larger than " + std::to_string(maxBytes) + " bytes"; }

}  // namespace

FileText readRegularFile(const std::string& path, std::size_t maxBytes) {
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        int e = errno;
        // Only a file that does not exist counts as Missing, the default status of FileText. Other
        // errors, such as a lack of permission, are Refused.
        if (e == ENOENT) {
            FileText f;
            f.why = std::strerror(e);
            return f;
        }
        return refused(std::strerror(e));
    }
    // Closes the descriptor on every return below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st;
    // Asks about the open descriptor, not the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return refused(std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return refused("a folder, not a file");
    if (!S_ISREG(st.st_mode)) return refused("not a regular file");
    if (st.st_size < 0 || std::size_t(st.st_size) > maxBytes) return refused(limitText(maxBytes));
    FileText f;
    f.status = ReadStatus::Read;
    f.text.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    for (;;) {
        // A 10-byte file with a limit of 100 fills its buffer, which then grows to min(101, 4106)
        // = 101; the next read gives 0 and the text is cut back to 10. Had the file grown past the
        // limit, done would reach 101 and be refused. An empty file also gets room here first, as
        // a read of 0 bytes would look like the end of the file.
        if (done == f.text.size()) {
            if (done > maxBytes) return refused(limitText(maxBytes));
            // Read one byte past what stat said, to notice a file that grew meanwhile.
            f.text.resize(std::min(maxBytes + 1, done + 4096));
        }
        ssize_t n = ::read(fd, f.text.data() + done, f.text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return refused(std::strerror(errno));
        }
        if (n == 0) break;
        done += std::size_t(n);
    }
    if (done > maxBytes) return refused(limitText(maxBytes));
    f.text.resize(done);
    return f;
}

namespace {

// The length of the valid UTF-8 sequence at s[i] encoding a printable character (U+00A0 and
// above), or 0: C1 controls and broken sequences are escaped byte by byte.
std::size_t printableSequence(std::string_view s, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t n = c >= 0xf0 && c <= 0xf4 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 && c < 0xe0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // Keeps the payload bits of the first byte: 5, 4 or 3 of them for n = 2, 3 or 4. For C3 A9
    // that is 3, and the loop makes it (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x3f >> (n - 1));
    for (std::size_t k = 1; k < n; ++k) {
        unsigned char d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xc0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3f);
    }
    static const std::uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast rejects a character written in more bytes than it needs: E0 80 AF gives 0x2F, below
    // 0x800.
    if (cp < kLeast[n] || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff) || cp < 0xa0) return 0;
    return n;
}

}  // namespace

std::string printable(std::string_view s) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += char(c);
            ++i;
            continue;
        }
        if (c >= 0x80) {
            if (std::size_t n = printableSequence(s, i)) {
                out.append(s.substr(i, n));
                i += n;
                continue;
            }
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\\':
                out += "\\\\";
                break;
            default:
                out += "\\x";
                out += kHex[c >> 4];
                out += kHex[c & 15];
        }
        ++i;
    }
    return out;
}

}  // namespace wp
