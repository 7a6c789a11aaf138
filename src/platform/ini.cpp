#include "platform/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace wp {

namespace {
std::string trim(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}
}  // namespace

bool IniFile::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

void IniFile::open(const std::string& path) {
    path_ = path;
    sections_.clear();
    isOpen_ = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        dirty_ = true;  // a file that does not exist yet is created on close
        return;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    parse(ss.str());
    dirty_ = false;
}

void IniFile::parse(const std::string& text) {
    sections_.clear();
    Section* cur = nullptr;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = trim(text.substr(pos, nl - pos));
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']');
            if (close == std::string::npos) {
                cur = nullptr;  // a broken header: its keys are not trusted to any section
                continue;
            }
            std::string name = trim(line.substr(1, close - 1));
            cur = nullptr;
            for (auto& s : sections_)
                if (s.name == name) cur = &s;
            if (!cur) {
                sections_.push_back({name, {}});
                cur = &sections_.back();
            }
            continue;
        }
        std::size_t eq = line.find('=');
        if (!cur || eq == std::string::npos) continue;
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key.empty()) continue;
        bool found = false;
        for (auto& e : cur->entries)
            if (e.key == key) {
                e.value = value;
                found = true;
            }
        if (!found) cur->entries.push_back({key, value});
    }
}

std::string IniFile::text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& e : s.entries) out += e.key + "=\"" + e.value + "\"\n";
    }
    return out;
}

const IniFile::Entry* IniFile::findEntry(const std::string& section, const std::string& key) const {
    for (const auto& s : sections_)
        if (s.name == section)
            for (const auto& e : s.entries)
                if (e.key == key) return &e;
    return nullptr;
}

double IniFile::read(const std::string& section, const std::string& key, double def) const {
    const Entry* e = findEntry(section, key);
    if (!e || e->value.empty()) return def;
    const char* begin = e->value.c_str();
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(begin, &end);
    // Only a whole, finite number counts; anything else is treated like a missing key.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return def;
    return v;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& def) const {
    const Entry* e = findEntry(section, key);
    return e ? e->value : def;
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    Section* cur = nullptr;
    for (auto& s : sections_)
        if (s.name == section) cur = &s;
    if (!cur) {
        sections_.push_back({section, {}});
        cur = &sections_.back();
    }
    for (auto& e : cur->entries)
        if (e.key == key) {
            if (e.value != value) dirty_ = true;
            e.value = value;
            return;
        }
    cur->entries.push_back({key, value});
    dirty_ = true;
}

void IniFile::write(const std::string& section, const std::string& key, double value) {
    writeString(section, key, formatNumber(value));
}

std::string IniFile::formatNumber(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.17g", v);
    }
    return buf;
}

bool IniFile::close() {
    bool ok = true;
    if (isOpen_ && dirty_) ok = writeFileAtomic(path_, text());
    isOpen_ = false;
    dirty_ = false;
    return ok;
}

bool writeFileAtomic(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        done += std::size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace wp
