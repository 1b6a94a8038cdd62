// The real program while something outside changes its files or stops it: a song swapped while
// it plays for a named pipe or a link to /dev/zero, and a stop signal while a worker is busy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixtures.h"
#include "E2E.h"
#include "TempDir.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {
// Resident memory of a process in MB, from /proc/<pid>/statm; -1 once it is gone.
double ResidentMb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = -1;
    if (!(in >> size >> resident)) return -1;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The real binary started with its output in a log file; killed at the end of the test if it
// is still running.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::string& log) {
        const char* bin = std::getenv("KESTRUNE_BIN");
        std::vector<std::string> all{bin ? bin : "./kestrune"};
        all.insert(all.end(), args.begin(), args.end());
        pid_ = ::fork();
        if (pid_ == 0) {
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, STDERR_FILENO);
            ::dup2(fd, STDOUT_FILENO);
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    pid_t pid() const { return pid_; }
    // Waits up to `seconds` for the program to end; its exit status, or -1 while it runs on.
    int WaitForExit(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            if (Clock::now() >= until) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return -1;
    }

private:
    pid_t pid_ = -1;
};

// Reads a growing trace record by record (a line still being written waits for the next look).
class TraceReader {
public:
    explicit TraceReader(std::string path) : path_(std::move(path)) {}
    // Calls `record` for each record written since the last call; true as soon as it answers true.
    bool Next(const std::function<bool(const nlohmann::json&)>& record) {
        std::ifstream in(path_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(offset_));
        std::string line;
        while (std::getline(in, line)) {
            if (in.eof()) break;
            offset_ += line.size() + 1;
            nlohmann::json r = nlohmann::json::parse(line, nullptr, false);
            if (!r.is_object()) continue;
            last_ = r.value("frame", last_);
            if (record(r)) return true;
        }
        return false;
    }
    // The frame of the last record read.
    long long lastFrame() const { return last_; }

private:
    std::string path_;
    std::size_t offset_ = 0;
    long long last_ = 0;
};

bool IsLog(const nlohmann::json& r, const std::string& text) {
    return r.value("kind", "") == "log" && r["args"][0].get<std::string>().find(text) != std::string::npos;
}

// Watches a running program until its trace shows a record for which `done` is true (true), or
// it ends, the wall-clock limit passes or its resident memory passes `maxMb` (false); the
// largest memory seen is kept.
bool WatchUntil(Child& child, TraceReader& trace, const std::function<bool(const nlohmann::json&)>& done,
                double seconds, double maxMb, double& peakMb) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        const double mb = ResidentMb(child.pid());
        if (mb <= 0) return false;
        peakMb = std::max(peakMb, mb);
        if (mb > maxMb) return false;
        if (trace.Next(done)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Whether the process has the file open.
bool HasOpen(pid_t pid, const std::string& path) {
    std::error_code ec;
    for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        std::error_code gone;
        if (fs::read_symlink(fd.path(), gone) == path) return true;
    }
    return false;
}

// Sends SIGTERM and measures how long the program takes to end; its status (-1: still running
// after `limit` seconds).
int StopAndTime(Child& child, double limit, double& seconds) {
    const auto sent = Clock::now();
    ::kill(child.pid(), SIGTERM);
    int status = child.WaitForExit(limit);
    seconds = std::chrono::duration<double>(Clock::now() - sent).count();
    return status;
}
}  // namespace

// The song that plays is replaced under its name while the run goes on: by a named pipe (an
// MP3's or a FLAC's name) or by a link to /dev/zero. The stream opens the file again at every
// loop, through the same checks as the first open: the music ends with a warning that names
// what was found, frames go on, memory stays bounded and SIGTERM ends the program at once.
TEST(SongSwappedWhilePlaying, APipeOrALinkToDevZeroEndsTheMusicWithAReasonAndTheRunGoesOn) {
    struct Case {
        const char* what;
        const char* name;
        Clip kind;
        bool pipe;
        const char* said;
    } cases[] = {
        {"MP3 swapped for a named pipe", "a song.mp3", Clip::Mp3, true, "it is a named pipe, not a regular file"},
        {"FLAC swapped for a named pipe", "a song.flac", Clip::Flac, true, "it is a named pipe, not a regular file"},
        {"MP3 swapped for a link to /dev/zero", "a song.mp3", Clip::Mp3, false,
         "it is a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path music = dir.path() / "music";
        fs::create_directories(music);
        const std::string song = (music / c.name).string();
        // A second and a half, looped: the stream opens the file again every 1.5 s of music.
        EncodeClip(song, c.kind, 1.5);
        // The first entry (the built-in song sorts after it), Play, then the run; the bot keeps
        // it going.
        WriteText(dir / "script.txt", "2.0 tap 0.5 0.1604\n3.0 tap 0.5 0.852\n6.0 tap 0.5 0.5\n");
        const std::string trace = dir / "t.jsonl";
        Child game(
            {"--headless", "--seed", "1", "--seconds", "36000", "--autoplay", "--music-dir", music.string(),
             "--permission", "granted", "--script", dir / "script.txt", "--trace", trace, "--data-dir", dir / "data"},
            dir / "run.log");
        double peakMb = 0.0;
        TraceReader reader(trace);
        const std::string location = "file://" + song;
        ASSERT_TRUE(WatchUntil(
            game, reader,
            [&](const nlohmann::json& r) {
                return r.value("kind", "") == "audio" && r["args"][0] == location && r["args"][1] == "ok";
            },
            60.0, 1000.0, peakMb))
            << ReadText(dir / "run.log");

        // Swapped in one step, as a program replacing the file would.
        const std::string swap = (music / "swap").string();
        if (c.pipe) {
            ASSERT_EQ(::mkfifo(swap.c_str(), 0644), 0);
        } else {
            fs::create_symlink("/dev/zero", swap);
        }
        fs::rename(swap, song);
        const std::string warning = "Audio '" + song + "' cannot be read again: " + c.said;
        EXPECT_TRUE(WatchUntil(
            game, reader, [&](const nlohmann::json& r) { return IsLog(r, warning); }, 60.0, 1000.0, peakMb))
            << "peak " << peakMb << " MB\n"
            << ReadText(dir / "run.log");
        // Frames go on after the warning.
        const long long frameAtWarning = reader.lastFrame();
        EXPECT_TRUE(WatchUntil(
            game, reader, [&](const nlohmann::json& r) { return r.value("frame", 0LL) > frameAtWarning + 600; }, 60.0,
            1000.0, peakMb));
        EXPECT_LT(peakMb, 400.0);
        double seconds = 0.0;
        EXPECT_EQ(StopAndTime(game, 5.0, seconds), 0) << ReadText(dir / "run.log");
        // Generous for a loaded machine: the program itself gives its workers 0.5 s at most.
        EXPECT_LT(seconds, 2.0);
        std::printf("%s: peak %.0f MB, ended %.3f s after SIGTERM\n", c.what, peakMb, seconds);
    }
}

// SIGTERM or SIGINT while a worker hashes a song of 64 GB (a sparse file: minutes of work) ends
// the program within a second, and the preferences are saved on the way out.
TEST(StopSignal, EndsTheProgramAtOnceWhileAWorkerIsBusyAndSavesThePreferences) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        TempDir dir;
        const fs::path music = dir.path() / "music";
        fs::create_directories(music);
        const std::string huge = (music / "huge.wav").string();
        EncodeClip(huge, Clip::Wav, 0.5);
        fs::resize_file(huge, std::uintmax_t{64} << 30);
        fs::create_directories(dir.path() / "data");
        WriteText(dir / "data/prefs.json", R"({"int":{"BEST_SCORE":22},"float":{},"string":{}})");
        const std::string trace = dir / "t.jsonl";
        Child game({"--headless", "--seconds", "36000", "--music-dir", music.string(), "--permission", "granted",
                    "--trace", trace, "--data-dir", dir / "data"},
                   dir / "run.log");
        // A worker has the song open (its tags, then its hash): frames may be waiting for it.
        bool opened = false;
        for (const auto until = Clock::now() + std::chrono::seconds(60); !opened && Clock::now() < until;) {
            opened = HasOpen(game.pid(), huge);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(opened) << ReadText(dir / "run.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        struct stat before {};
        ASSERT_EQ(::stat((dir / "data/prefs.json").c_str(), &before), 0);
        const auto sent = Clock::now();
        ::kill(game.pid(), signal);
        const int status = game.WaitForExit(5.0);
        const double seconds = std::chrono::duration<double>(Clock::now() - sent).count();
        EXPECT_EQ(status, 0) << ReadText(dir / "run.log");
        EXPECT_LT(seconds, 2.0) << ReadText(dir / "run.log");
        std::printf("ended %.3f s after the signal\n", seconds);
        // Saved on the way out (a new file), with the score it held.
        struct stat after {};
        ASSERT_EQ(::stat((dir / "data/prefs.json").c_str(), &after), 0);
        EXPECT_NE(before.st_ino, after.st_ino);
        EXPECT_NE(ReadText(dir / "data/prefs.json").find("\"BEST_SCORE\":22"), std::string::npos);
        const auto records = ReadTrace(trace);
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records.back()["name"], "quit");
        EXPECT_FALSE(fs::exists(dir / "data/DeviceLibrary.json"));
    }
}
