#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "core/controller.h"
#include "core/globals.h"
#include "core/save_file.h"
#include "game_fixture.h"
#include "platform/ini.h"

namespace wp {
namespace {

void writeText(const std::string& dir, const std::string& text) {
    std::ofstream(dir + "/" + save::kFileName) << text;
}

using test::readSave;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int linesWith(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Temporary files left in the data folder.
int temporaries(const std::string& dir) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        n += e.path().filename().string().ends_with(".tmp") ? 1 : 0;
    return n;
}

// Runs `fn` in a child process, as an ordinary user when the tests run as the superuser (whom
// file permissions do not stop), and returns what it returned: its failures, empty for none.
std::string inChild(const std::function<std::string()>& fn) {
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    pid_t pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
        ::close(fds[0]);
        std::string out;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            out = "skip: cannot give up the superuser's rights";
        else
            out = fn();
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status)) return "the child died: " + out;
    return out;
}

std::unique_ptr<Game> startWith(const std::string& fileText) {
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    // Empty text places no file at all, which is a first start and not the same as an empty save.
    if (!fileText.empty()) s.beforeStart = [fileText](const std::string& dir) { writeText(dir, fileText); };
    return test::makeGame(s);
}

TEST(SaveFile, first_start_creates_every_key_with_its_default) {
    auto g = startWith("");
    IniFile ini = readSave(*g);
    for (int i = 0; i < kTableSize; ++i) EXPECT_EQ(ini.read("Strokes", save::strokeKey(i), -1), 0) << i;
    EXPECT_EQ(ini.read("Strokes", "stroke73", -1), -1);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 2);
    for (const char* t : {"trophy1", "trophy2", "trophy3", "trophy4"})
        EXPECT_EQ(ini.read("Trophies", t, -1), 0);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 0);
    EXPECT_EQ(ini.read("Settings", "sound", -1), 1);
    EXPECT_EQ(ini.read("Settings", "music", -1), 1);

    Controller* c = controllerOf(*g);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(globals(*g).lockedhole, 2);
    EXPECT_TRUE(isUnlocked(kRoomFirstHole, globals(*g).lockedhole));
    EXPECT_FALSE(isUnlocked(kRoomFirstHole + 1, globals(*g).lockedhole));
    EXPECT_EQ(c->p[0], 5);
    EXPECT_EQ(c->ripple, 0);
}

TEST(SaveFile, a_file_with_only_settings_loads_defaults_and_keeps_the_settings) {
    const std::string text = "[Settings]\nsound=0\nmusic=0\n";
    auto g = startWith(text);
    Controller* c = controllerOf(*g);
    for (double s : c->r) EXPECT_EQ(s, 0);
    EXPECT_EQ(globals(*g).lockedhole, 2);
    EXPECT_EQ(globals(*g).trophy1 + globals(*g).trophy2 + globals(*g).trophy3 + globals(*g).trophy4, 0);
    EXPECT_EQ(globals(*g).stotal, 0);
    EXPECT_EQ(c->sound, 0);
    EXPECT_EQ(c->music, 0);
    // Loading an existing file writes nothing.
    std::ifstream in(save::path(*g));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
}

TEST(SaveFile, progress_reads_back_as_written_and_odd_values_are_kept) {
    // A fraction, a huge number and a trophy of 7 are all finite, so they load unchanged, and code
    // that shows them or uses them as an index has to cope.
    auto g = startWith(
        "[Strokes]\nstroke0=3\nstroke5=2.5\nstroke72=9\nstroke6=1e300\n"
        "[Trophies]\ntrophy2=3\ntrophy4=7\n[Locked]\nlocked=80\n[Stroketotal]\nstroketotal=1234\n");
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->r[0], 3);
    EXPECT_EQ(c->r[5], 2.5);
    EXPECT_EQ(c->r[6], 1e300);
    EXPECT_EQ(c->r[72], 9);
    EXPECT_EQ(globals(*g).trophy2, 3);
    EXPECT_EQ(globals(*g).trophy4, 7);
    EXPECT_EQ(globals(*g).lockedhole, 80);  // above 74 is legal: the L key raises it without limit
    EXPECT_EQ(globals(*g).stotal, 1234);
    EXPECT_EQ(c->sound, 1);
    EXPECT_EQ(c->music, 1);
    EXPECT_EQ(c->p[5], 2);  // pars never come from the file
}

TEST(SaveFile, values_that_are_not_finite_numbers_read_as_the_default) {
    // Six ways to fail: no number, nan, inf, a number too large for a double, nothing after the
    // equals sign, and a digit followed by a letter. The default depends on the key: 0 for
    // strokes, 2 for locked, 1 for sound and music.
    auto g = startWith(
        "[Strokes]\nstroke0=abc\nstroke1=nan\nstroke2=inf\nstroke3=1e999\nstroke4=\nstroke5=4x\n"
        "[Locked]\nlocked=NaN\n[Settings]\nsound=-inf\nmusic=on\n");
    Controller* c = controllerOf(*g);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(c->r[std::size_t(i)], 0) << i;
    EXPECT_EQ(globals(*g).lockedhole, 2);
    EXPECT_EQ(c->sound, 1);
    EXPECT_EQ(c->music, 1);
}

TEST(SaveFile, each_write_touches_only_its_keys) {
    auto g = startWith("[Settings]\nsound=1\nmusic=1\n");
    Controller* c = controllerOf(*g);
    c->r[0] = 4;
    c->r[71] = 6;
    globals(*g).lockedhole = 3;
    globals(*g).trophy3 = 2;
    globals(*g).stotal = 17;
    c->music = 0;

    save::writeFinish(*g, c, false);  // a finish that raised no grade
    IniFile ini = readSave(*g);
    EXPECT_EQ(ini.read("Strokes", "stroke0", -1), 4);
    EXPECT_EQ(ini.read("Strokes", "stroke71", -1), 6);
    EXPECT_EQ(ini.read("Strokes", "stroke72", -1), 0);
    EXPECT_EQ(ini.read("Locked", "locked", -1), 3);
    EXPECT_EQ(ini.read("Trophies", "trophy3", -1), -1);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), -1);

    save::writeFinish(*g, c, true);
    save::writeStrokeTotal(*g);
    save::writeMusic(*g, *c);
    ini = readSave(*g);
    EXPECT_EQ(ini.read("Trophies", "trophy3", -1), 2);
    EXPECT_EQ(ini.read("Trophies", "trophy1", -1), 0);
    EXPECT_EQ(ini.read("Stroketotal", "stroketotal", -1), 17);
    EXPECT_EQ(ini.read("Settings", "music", -1), 0);
    EXPECT_EQ(ini.read("Settings", "sound", -1), 1);
    EXPECT_EQ(temporaries(std::filesystem::path(save::path(*g)).parent_path().string()), 0);

    // The next run starts from what was written, inverse aiming off again.
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    s.dataDir = std::filesystem::path(save::path(*g)).parent_path().string();
    auto next = test::makeGame(s);
    Controller* c2 = controllerOf(*next);
    EXPECT_EQ(c2->r[0], 4);
    EXPECT_EQ(globals(*next).lockedhole, 3);
    EXPECT_EQ(globals(*next).trophy3, 2);
    EXPECT_EQ(c2->music, 0);
    EXPECT_EQ(c2->ripple, 0);
}

TEST(SaveFile, leaving_a_hole_reads_its_completed_result_back) {
    auto g = startWith("[Strokes]\nstroke5=3\n");
    Controller* c = controllerOf(*g);
    c->r[5] = 9;  // the abandoned attempt's running count
    c->r[6] = 7;
    save::readStrokeBack(*g, *c, 5);
    EXPECT_EQ(c->r[5], 3);
    EXPECT_EQ(c->r[6], 7);
    save::readStrokeBack(*g, *c, 6);  // never completed: its key is missing
    EXPECT_EQ(c->r[6], 0);
}

TEST(SaveFile, a_byte_order_mark_before_the_first_section_is_skipped) {
    // The mark is the three-byte UTF-8 one; taken as part of the first line it would hide
    // [Strokes] and lose the entries under it. The text also mixes line ends and puts quotes round
    // a number, and neither may end up in the value.
    auto g = startWith("\xEF\xBB\xBF[Strokes]\r\nstroke0=\"3\"\r\nstroke1=4\r\n[Locked]\nlocked=5\n");
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->r[0], 3);
    EXPECT_EQ(c->r[1], 4);
    EXPECT_EQ(globals(*g).lockedhole, 5);
}

// A save that is there but cannot be read is never written over: the game plays from defaults,
// says so once, keeps what it writes in memory only, and leaves the file as it found it.
TEST(SaveFile, a_save_that_cannot_be_read_is_left_as_it_is) {
    std::string tenMegabytes = "[Strokes]\nstroke0=5\n";
    while (tenMegabytes.size() < 10'000'000)
        tenMegabytes += "; padding padding padding padding padding padding\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& save)> place;
        std::function<bool(const std::string& save)> unchanged;
    };
    int pipeEnd = -1;  // the test's end of the pipe: it holds a byte there that the game must not take
    const Case cases[] = {
        {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         [](const std::string& p) { return std::filesystem::is_directory(p + "/inside"); }},
        {"a named pipe",
         [&](const std::string& p) {
             ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
             pipeEnd = ::open(p.c_str(), O_RDWR | O_NONBLOCK);
             ASSERT_EQ(::write(pipeEnd, "x", 1), 1);
         },
         [&](const std::string& p) {
             char b = 0;
             bool kept = ::read(pipeEnd, &b, 1) == 1 && b == 'x';
             ::close(pipeEnd);
             return std::filesystem::is_fifo(p) && kept;
         }},
        {"a link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         [](const std::string& p) {
             return std::filesystem::is_symlink(p) && std::filesystem::read_symlink(p) == "/dev/zero";
         }},
        {"too large", [&](const std::string& p) { std::ofstream(p, std::ios::binary) << tenMegabytes; },
         [&](const std::string& p) { return fileBytes(p) == tenMegabytes; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        test::GameSetup s;
        s.room = kRoomTitlescreen;
        s.beforeStart = [&](const std::string& dir) { k.place(dir + "/" + save::kFileName); };
        testing::internal::CaptureStderr();
        auto g = test::makeGame(s);
        Controller* c = controllerOf(*g);
        EXPECT_EQ(c->r[0], 0);
        EXPECT_EQ(globals(*g).lockedhole, 2);
        c->r[0] = 4;
        globals(*g).lockedhole = 3;
        save::writeFinish(*g, c, false);
        g->runFrame({});
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(k.unchanged(save::path(*g)));
        EXPECT_EQ(linesWith(err, "\n"), 1) << err;
        EXPECT_EQ(linesWith(err, "cannot read the save"), 1) << err;
        save::readStrokeBack(*g, *c, 0);  // the run itself still remembers
        EXPECT_EQ(c->r[0], 4);
    }
}

TEST(SaveFile, an_unreadable_save_is_left_as_it_is) {
    std::string failures = inChild([] {
        const std::string text = "[Strokes]\nstroke0=3\n";
        test::GameSetup s;
        s.room = kRoomTitlescreen;
        s.beforeStart = [&](const std::string& dir) {
            std::string p = dir + "/" + save::kFileName;
            std::ofstream(p) << text;
            ::chmod(p.c_str(), 0);
        };
        testing::internal::CaptureStderr();
        auto g = test::makeGame(s);
        Controller* c = controllerOf(*g);
        c->r[1] = 6;
        save::writeFinish(*g, c, false);
        std::string err = testing::internal::GetCapturedStderr();
        std::string out;
        ::chmod(save::path(*g).c_str(), 0644);
        if (fileBytes(save::path(*g)) != text) out += "the save changed; ";
        if (linesWith(err, "\n") != 1 || linesWith(err, "cannot read the save") != 1) out += "stderr: " + err;
        return out;
    });
    if (failures.starts_with("skip")) GTEST_SKIP() << failures;
    EXPECT_EQ(failures, "");
}

// A write that fails keeps the old file and says so once; the game plays on, and the first write
// that succeeds again carries everything since.
TEST(SaveFile, a_failed_write_keeps_the_old_save_and_says_so_once) {
    struct Case {
        const char* name;
        std::function<void(const std::string&dir)> fail, heal;
    };
    const Case cases[] = {
        {"read-only folder", [](const std::string& dir) { ::chmod(dir.c_str(), 0555); },
         [](const std::string& dir) { ::chmod(dir.c_str(), 0755); }},
        {"full disk",
         [](const std::string&) {
             ::signal(SIGXFSZ, SIG_IGN);
             rlimit r{512, RLIM_INFINITY};  // the save needs more, a line on stderr less
             ::setrlimit(RLIMIT_FSIZE, &r);
         },
         [](const std::string&) {
             rlimit r{RLIM_INFINITY, RLIM_INFINITY};
             ::setrlimit(RLIMIT_FSIZE, &r);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::string failures = inChild([&] {
            auto g = startWith("[Strokes]\nstroke0=3\n");
            Controller* c = controllerOf(*g);
            std::string dir = std::filesystem::path(save::path(*g)).parent_path().string();
            const std::string before = fileBytes(save::path(*g));
            std::string out;
            k.fail(dir);
            testing::internal::CaptureStderr();
            c->r[0] = 4;
            globals(*g).lockedhole = 3;
            save::writeFinish(*g, c, false);
            save::writeSound(*g, *c);  // a second failure says nothing more
            g->runFrame({});
            std::string err = testing::internal::GetCapturedStderr();
            if (fileBytes(save::path(*g)) != before) out += "the old save changed; ";
            if (temporaries(dir) != 0) out += "a temporary file was left; ";
            if (linesWith(err, "\n") != 1 || linesWith(err, "cannot save progress") != 1)
                out += "stderr: " + err + "; ";
            k.heal(dir);
            globals(*g).stotal = 9;
            save::writeStrokeTotal(*g);
            IniFile now = readSave(*g);
            if (now.read("Strokes", "stroke0", -1) != 4 || now.read("Locked", "locked", -1) != 3 ||
                now.read("Stroketotal", "stroketotal", -1) != 9)
                out += "the next write lost progress: " + fileBytes(save::path(*g));
            return out;
        });
        if (failures.starts_with("skip")) GTEST_SKIP() << failures;
        EXPECT_EQ(failures, "");
    }
}

TEST(SaveFile, temporary_files_of_killed_writes_are_removed_and_block_nothing) {
    pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string mine = std::string(save::kFileName) + "." + std::to_string(::getpid()) + "-0.tmp";
    const std::string killed = std::string(save::kFileName) + "." + std::to_string(dead) + "-0.tmp";
    test::GameSetup s;
    s.room = kRoomTitlescreen;
    s.beforeStart = [&](const std::string& dir) {
        std::ofstream(dir + "/" + save::kFileName) << "[Strokes]\nstroke0=3\n";
        std::ofstream(dir + "/" + killed) << "[Strokes]\nstro";
        std::ofstream(dir + "/wpsave.ini.tmp") << "[Str";                      // the older builds' name
        std::filesystem::create_directories(dir + "/" + mine + "/something");  // in the way of the first name
        std::ofstream(dir + "/other.ini.1-0.tmp") << "not ours";
    };
    auto g = test::makeGame(s);
    std::string dir = std::filesystem::path(save::path(*g)).parent_path().string();
    EXPECT_FALSE(std::filesystem::exists(dir + "/" + killed));
    EXPECT_FALSE(std::filesystem::exists(dir + "/wpsave.ini.tmp"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/other.ini.1-0.tmp"));
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->r[0], 3);
    c->r[0] = 5;
    testing::internal::CaptureStderr();
    save::writeFinish(*g, c, false);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(readSave(*g).read("Strokes", "stroke0", -1), 5);
    EXPECT_TRUE(std::filesystem::is_directory(dir + "/" + mine + "/something"));
}

// How fast such a save is read is the engine benchmark's business (BM_ReadLargeSave).
TEST(SaveFile, a_save_of_many_keys_up_to_the_limit_is_read) {
    std::string text = "[Strokes]\n";
    for (int i = 0; text.size() < IniFile::kMaxFileBytes - 64; ++i)
        text += "stroke" + std::to_string(i) + "=" + std::to_string(i % 7) + "\n";
    auto g = startWith(text);
    Controller* c = controllerOf(*g);
    EXPECT_EQ(c->r[72], 72 % 7);
}

}  // namespace
}  // namespace wp
