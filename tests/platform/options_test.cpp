#include "platform/headless/options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/headless/input_script.h"
#include "platform/read_file.h"

namespace wp {
namespace {

Options parse(std::vector<std::string> args) {
    args.insert(args.begin(), "wickputt");
    std::vector<char*> argv;
    // The pointers aim into args, so this must follow the insert, which moves the strings.
    for (std::string& a : args) argv.push_back(a.data());
    return parseOptions(int(argv.size()), argv.data());
}

std::string parseError(const std::vector<std::string>& args) {
    try {
        parse(args);
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
    // No case expects this text, so a bad argument that gets through fails the comparison.
    return "accepted";
}

std::string tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("wickputt-options-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(Options, bad_arguments_are_refused_with_one_line_naming_them) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--seed", " -1"}, "--seed: not a whole number from 0 up:  -1"},
        {{"--seed", "-1"}, "--seed: not a whole number from 0 up: -1"},
        {{"--seed", "+3"}, "--seed: not a whole number from 0 up: +3"},
        {{"--seed", "99999999999999999999999"},
         "--seed: not a whole number from 0 up: 99999999999999999999999"},
        {{"--frames", " 5"}, "--frames: not a whole number:  5"},
        {{"--frames", "0x10"}, "--frames: not a whole number: 0x10"},
        {{"--room", ""}, "--room: empty value"},
        {{"--input", ""}, "--input: empty value"},
        {{"--data-dir", ""}, "--data-dir: empty value"},
        {{"--levels", "/nonexistent/wickputt-levels"},
         "--levels: no such folder: /nonexistent/wickputt-levels"},
        {{"--levels", "/dev/null"}, "--levels: no such folder: /dev/null"},
        {{"--dump", "9-3"}, "--dump: bad range 9-3"},
        {{"--dump", "1,,2"}, "--dump: expected a number"},
        {{"--room"}, "--room: missing value"},
    };
    for (const auto& [args, want] : cases) EXPECT_EQ(parseError(args), want) << args[0];
    Options o = parse({"--seed", "18446744073709551615", "--frames", "0", "--levels", tempDir("levels")});
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frames, 0);
}

TEST(Options, dump_frames_are_kept_as_ranges) {
    Options o = parse({"--dump", "1-10000000,5-20000000,30000000,7,25000000-25000002", "--dump",
                       "40000000-50000000,45000000-60000000"});
    // Overlapping ranges merge; a frame inside one adds nothing.
    EXPECT_EQ(o.dumpFrames.rangeCount(), 4u);
    struct Case {
        long frame;
        bool in;
    };
    for (Case c : {Case{0, false},
                   {1, true},
                   {10000000, true},
                   {20000000, true},
                   {20000001, false},
                   {25000001, true},
                   {25000003, false},
                   {29999999, false},
                   {30000000, true},
                   {30000001, false},
                   {39999999, false},
                   {52000000, true},
                   {60000000, true},
                   {60000001, false}})
        EXPECT_EQ(o.dumpFrames.contains(c.frame), c.in) << c.frame;
}

TEST(InputScript, only_a_regular_file_of_bounded_size_is_read) {
    std::string dir = tempDir("input");
    // Opening a pipe to read waits for a writer, and none comes here, so a loader that simply
    // opened it would hang.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    std::filesystem::create_directories(dir + "/folder");
    {
        // The inner scope closes the stream so the whole file is written before load runs; the
        // first line puts it 14 bytes over the limit.
        std::ofstream big(dir + "/big");
        big << "1 press 10 10\n";
        big << std::string(InputScript::kMaxFileBytes, '#');
    }
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "not a regular file"},
        {dir + "/pipe", "not a regular file"},
        {dir + "/folder", "a folder, not a file"},
        {dir + "/big", "larger than " + std::to_string(InputScript::kMaxFileBytes) + " bytes"},
        {dir + "/missing", "No such file or directory"},
    };
    for (const auto& [path, why] : cases) {
        InputScript s;
        try {
            s.load(path);
            ADD_FAILURE() << path << " was read";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "cannot read input file " + path + ": " + why);
        }
    }
}

// Runs the game with these arguments (through the shell) and returns its exit status; `out` gets
// what it printed on stderr.
int run(const std::string& args, std::string& out) {
    // stderr goes to the pipe before stdout is dropped; in the other order both would be lost.
    // args reach the shell as they are, so callers do the quoting. timeout ends a hung game with
    // status 124, which no test expects.
    std::string cmd = "timeout 20 " + std::string(WP_BINARY) + " " + args + " 2>&1 >/dev/null";
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    out.clear();
    char buf[512];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    int status = ::pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The binary's own error line: one line, control bytes escaped, at once (no read without end).
TEST(InputScript, the_game_refuses_a_device_a_pipe_and_a_folder_with_one_line) {
    std::string dir = tempDir("binary");
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0644), 0);
    for (const std::string& input : {std::string("/dev/zero"), dir + "/pipe", dir}) {
        std::string out;
        int status = run("--headless --frames 5 --data-dir " + dir + "/data --input '" + input + "'", out);
        EXPECT_EQ(status, 1) << input << ": " << out;
        // rfind limited to position 0 matches only at the start, so 0 means the output begins with
        // this text.
        EXPECT_EQ(out.rfind("wickputt: cannot read input file " + input + ": ", 0), 0u) << out;
        EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
    }
}

TEST(Options, error_lines_show_control_bytes_escaped) {
    std::string dir = tempDir("escape");
    std::string out;
    EXPECT_EQ(run("--headless --frames 1 --data-dir " + dir + " --room \"$(printf 'x\\033[2J\\ty')\"", out),
              1);
    EXPECT_EQ(out, "wickputt: unknown room: x\\x1b[2J\\ty\n");
    EXPECT_EQ(run("--seed \"$(printf '\\033c')\"", out), 2);
    EXPECT_EQ(out.substr(0, out.find('\n')), "wickputt: --seed: not a whole number from 0 up: \\x1bc");
}

TEST(Printable, control_bytes_come_out_escaped_and_text_is_kept) {
    const std::pair<std::string, std::string> cases[] = {
        {"Hole1", "Hole1"},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"line\nnext\r\t", "line\\nnext\\r\\t"},
        {"back\\slash", "back\\\\slash"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x7f", "\\x7f"},
        {"caf\xc3\xa9 \xe2\x9b\xb3", "caf\xc3\xa9 \xe2\x9b\xb3"},  // UTF-8 stays
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},  // a C1 control in UTF-8
        {"\x9b"
         "31m",
         "\\x9b31m"},                // the same as a raw byte
        {"\xe2\x9b", "\\xe2\\x9b"},  // cut short
        {"\xc0\xaf", "\\xc0\\xaf"},  // overlong
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(printable(in), want) << want;
}

}  // namespace
}  // namespace wp
