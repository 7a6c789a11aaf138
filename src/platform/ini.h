#pragma once
#include <string>
#include <vector>

namespace wp {

// An INI file of sections and numeric keys. Open reads the whole file; close writes it back if
// anything changed. The write is atomic: the file on disk holds either the old or the new
// contents, never a torn mix. Lines that cannot be read are skipped, so a damaged file still
// yields every key that survives, and defaults for the rest.
class IniFile {
public:
    static bool exists(const std::string& path);

    void open(const std::string& path);
    double read(const std::string& section, const std::string& key, double def) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& def) const;
    void write(const std::string& section, const std::string& key, double value);
    void writeString(const std::string& section, const std::string& key, const std::string& value);
    // Writes the file if it changed (or never existed). Returns false when the write failed.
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
    };
    const Entry* findEntry(const std::string& section, const std::string& key) const;
    std::vector<Section> sections_;
    std::string path_;
    bool dirty_ = false;
    bool isOpen_ = false;
};

// Writes text to path atomically: a temporary file in the same folder, flushed, then renamed.
bool writeFileAtomic(const std::string& path, const std::string& text);

}  // namespace wp
