#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace wp {

// Reading a file the outside world may have put anything at: only a regular file is read, and
// only up to a size limit. A named pipe, a device or a folder is refused at once (opening never
// waits for a writer), and so is a file larger than the limit, or one that grows past it while
// being read.
enum class ReadStatus { Read, Missing, Refused };

struct FileText {
    ReadStatus status = ReadStatus::Missing;
    std::string text;  // the whole file when read
    std::string
        why;  // when missing or refused: "not a regular file", "larger than ...", or the system's reason
};

FileText readRegularFile(const std::string& path, std::size_t maxBytes);

// Text for a terminal line: control bytes (C1 ones and broken UTF-8 included), DEL and the
// backslash come out as escapes ("\n", "\x1b", "\\"), so a name read from a file or an argument
// cannot move the cursor or clear the screen. Printable UTF-8 is kept.
std::string printable(std::string_view s);

}  // namespace wp
