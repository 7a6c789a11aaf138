#include "platform/ini.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/read_file.h"

namespace wp {

namespace {

// Works on the half-open range from a to b; a blank range gives an empty string. Dropping '\r'
// lets files with Windows line ends parse alike.
std::string trim(const std::string& s, std::size_t a, std::size_t b) {
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r')) ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r')) --b;
    return s.substr(a, b - a);
}

// "saves/a.ini" gives "saves" and "a.ini", a bare "a.ini" gives "." as its folder, and "/a.ini"
// gives "/".
void splitPath(const std::string& path, std::string& dir, std::string& base) {
    std::size_t slash = path.rfind('/');
    dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    base = slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool IniFile::exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

IniFile::Opened IniFile::open(const std::string& path) {
    path_ = path;
    sections_.clear();
    sectionIndex_.clear();
    problem_.clear();
    isOpen_ = true;
    writable_ = true;
    failedWrites_ = 0;
    writes_ = 0;
    FileText f = readRegularFile(path, kMaxFileBytes);
    switch (f.status) {
        case ReadStatus::Missing:
            dirty_ = true;  // a file that does not exist yet is created on flush
            return Opened::Missing;
        case ReadStatus::Refused:
            // Something is there that cannot be read: writing would destroy it.
            dirty_ = false;
            writable_ = false;
            problem_ = f.why;
            return Opened::Refused;
        case ReadStatus::Read:
            break;
    }
    parse(f.text);
    dirty_ = false;
    return Opened::Read;
}

// Finds the section or adds an empty one. The reference holds only until the next new section,
// since sections_ may move when it grows.
IniFile::Section& IniFile::section(const std::string& name) {
    auto [it, added] = sectionIndex_.try_emplace(name, sections_.size());
    if (added) sections_.push_back({name, {}, {}});
    return sections_[it->second];
}

void IniFile::parse(const std::string& text) {
    sections_.clear();
    sectionIndex_.clear();
    Section* cur = nullptr;
    // An editor's UTF-8 byte-order mark would otherwise hide the first section header.
    std::size_t pos = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (pos <= text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = trim(text, pos, nl);
        pos = nl + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#') continue;
        if (line[0] == '[') {
            std::size_t close = line.find(']');
            // A broken header: its keys are not trusted to any section.
            cur = close == std::string::npos ? nullptr : &section(trim(line, 1, close));
            continue;
        }
        std::size_t eq = line.find('=');
        if (!cur || eq == std::string::npos) continue;
        std::string key = trim(line, 0, eq);
        std::string value = trim(line, eq + 1, line.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        if (key.empty()) continue;
        auto [it, added] = cur->index.try_emplace(key, cur->entries.size());
        if (added)
            cur->entries.push_back({std::move(key), std::move(value)});
        else
            cur->entries[it->second].value = std::move(value);
    }
}

// Built from the entries alone: comments and skipped lines of the file that was read do not come
// back.
std::string IniFile::text() const {
    std::string out;
    for (const auto& s : sections_) {
        out += "[" + s.name + "]\n";
        for (const auto& e : s.entries) out += e.key + "=\"" + e.value + "\"\n";
    }
    return out;
}

const IniFile::Entry* IniFile::findEntry(const std::string& section, const std::string& key) const {
    auto s = sectionIndex_.find(section);
    if (s == sectionIndex_.end()) return nullptr;
    const Section& sec = sections_[s->second];
    auto e = sec.index.find(key);
    return e == sec.index.end() ? nullptr : &sec.entries[e->second];
}

double IniFile::read(const std::string& section, const std::string& key, double def) const {
    const Entry* e = findEntry(section, key);
    if (!e || e->value.empty()) return def;
    const char* begin = e->value.c_str();
    char* end = nullptr;
    // strtod sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    double v = std::strtod(begin, &end);
    // Only a whole, finite number counts; anything else is treated like a missing key.
    if (end == begin || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return def;
    return v;
}

std::string IniFile::readString(const std::string& section, const std::string& key,
                                const std::string& def) const {
    const Entry* e = findEntry(section, key);
    return e ? e->value : def;
}

// Adding a key always marks the store as changed; setting a key to the value it already has does
// not, so it causes no disk write.
void IniFile::writeString(const std::string& sectionName, const std::string& key, const std::string& value) {
    Section& s = section(sectionName);
    auto [it, added] = s.index.try_emplace(key, s.entries.size());
    if (added) {
        s.entries.push_back({key, value});
        dirty_ = true;
        return;
    }
    Entry& e = s.entries[it->second];
    if (e.value != value) dirty_ = true;
    e.value = value;
}

void IniFile::write(const std::string& section, const std::string& key, double value) {
    writeString(section, key, formatNumber(value));
}

// Whole numbers below 1e15 print without a fraction (3 gives "3"); others get 17 significant
// digits, enough for read to return exactly the same double.
std::string IniFile::formatNumber(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.17g", v);
    }
    return buf;
}

bool IniFile::flush() {
    if (!isOpen_ || !writable_ || !dirty_) return true;
    if (!writeFileAtomic(path_, text(), &problem_)) {
        ++failedWrites_;
        return false;
    }
    dirty_ = false;
    ++writes_;
    return true;
}

// Pending changes are given up even when the write fails: a later flush does nothing until open is
// called again.
bool IniFile::close() {
    bool ok = flush();
    isOpen_ = false;
    dirty_ = false;
    return ok;
}

bool writeFileAtomic(const std::string& path, const std::string& text, std::string* why) {
    auto failed = [&](const std::string& what) {
        if (why) *why = what + ": " + std::strerror(errno);
        return false;
    };
    // A name of this process's own, so that two games sharing a folder never write one file; a
    // leftover of that name (a file or a folder) only moves the write on to the next name.
    std::string tmp;
    int fd = -1;
    for (int n = 0; n < 100 && fd < 0; ++n) {
        tmp = path + "." + std::to_string(::getpid()) + "-" + std::to_string(n) + ".tmp";
        // O_EXCL makes the call fail with EEXIST if the name is taken, which moves the loop on;
        // another error would recur with the next name, so it ends the loop.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return failed("cannot create " + tmp);
    // close and unlink may change errno, so the cause is put back before failed turns it into
    // words.
    auto discard = [&](const std::string& what) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        errno = e;
        return failed(what);
    };
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take fewer bytes than asked; the loop goes on from done, and a signal that
        // interrupts it only means another try.
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return discard("cannot write " + tmp);
        }
        done += std::size_t(n);
    }
    // The data must reach the disk before the rename, or a power cut could leave the new name on
    // an incomplete file.
    if (::fsync(fd) != 0) return discard("cannot write " + tmp);
    // Does not use discard, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return failed("cannot write " + tmp);
    }
    if (std::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        errno = e;
        return failed("cannot replace " + path);
    }
    // The rename lives in the folder: flush it too, or a power cut may bring the old file back.
    // Some file systems cannot flush a folder; the new contents are in place all the same.
    std::string dir, base;
    splitPath(path, dir, base);
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        (void)::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

void removeStaleTemporaries(const std::string& path) {
    std::string dir, base;
    splitPath(path, dir, base);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const std::string prefix = base + ".", suffix = ".tmp";
    std::vector<std::string> stale;
    while (const dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        // "wpsave.ini.tmp" is the name older builds used for every write.
        if (name == base + suffix) {
            stale.push_back(dir + "/" + name);
            continue;
        }
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        // "PID-N": leave the files of another process that is still running.
        std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        std::size_t dash = middle.find('-');
        auto digits = [](const std::string& t) {
            return !t.empty() && t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos;
        };
        if (dash == std::string::npos || !digits(middle.substr(0, dash)) || !digits(middle.substr(dash + 1)))
            continue;
        long pid = std::strtol(middle.substr(0, dash).c_str(), nullptr, 10);
        if (pid <= 0) continue;
        if (pid != long(::getpid()) && (::kill(pid_t(pid), 0) == 0 || errno == EPERM)) continue;
        stale.push_back(dir + "/" + name);
    }
    ::closedir(d);
    for (const std::string& p : stale) {
        struct stat st;
        if (::lstat(p.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode))
            ::rmdir(p.c_str());  // only ever an empty one
        else
            ::unlink(p.c_str());
    }
}

}  // namespace wp
