#pragma once
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace wp {

// An INI file of sections and numeric keys, kept in memory: open reads the whole file once,
// flush writes it back whenever something changed. The write is atomic: the file on disk holds
// either the old or the new contents, never a torn mix. Lines that cannot be read are skipped, so
// a damaged file still yields every key that survives, and defaults for the rest.
//
// A file that is there but cannot be read (no permission, not a regular file, larger than
// kMaxFileBytes) is never written over: the store then works in memory only.
class IniFile {
  public:
    static constexpr std::size_t kMaxFileBytes = 1 << 20;

    enum class Opened { Read, Missing, Refused };

    static bool exists(const std::string& path);

    Opened open(const std::string& path);
    // Why the file was refused, or why the last write failed, in words.
    const std::string& problem() const { return problem_; }
    // False when the file was refused: nothing is ever written to it.
    bool writable() const { return isOpen_ && writable_; }

    double read(const std::string& section, const std::string& key, double def) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    void write(const std::string& section, const std::string& key, double value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    // Writes the file if it changed (or never existed) and the store stays open. False when the
    // write failed: the old file is left as it was, and the next flush tries again.
    bool flush();
    // How many flushes have failed since open, and how many have written the file.
    int failedWrites() const { return failedWrites_; }
    int writes() const { return writes_; }
    // Flushes and closes. Returns false when the write failed.
    bool close();

    // Parse and format on their own, for tests and the fuzzer.
    void parse(const std::string& text);
    std::string text() const;

    static std::string formatNumber(double v);

  private:
    struct Entry {
        std::string key, value;
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
        std::unordered_map<std::string, std::size_t> index;  // key -> position in entries
    };
    const Entry* findEntry(const std::string& section, const std::string& key) const;
    Section& section(const std::string& name);
    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> sectionIndex_;
    std::string path_, problem_;
    bool dirty_ = false;
    bool isOpen_ = false;
    bool writable_ = true;
    int failedWrites_ = 0;
    int writes_ = 0;
};

// Writes text to path atomically: a temporary file of this process in the same folder, flushed,
// renamed over path, then the folder flushed. On failure the file at path is as it was, the
// temporary file is gone, and `why` (when given) says what failed.
bool writeFileAtomic(const std::string& path, const std::string& text, std::string* why = nullptr);

// Removes temporary files that writeFileAtomic left beside path when a process was killed while
// writing (those of processes still running are left alone).
void removeStaleTemporaries(const std::string& path);

}  // namespace wp
