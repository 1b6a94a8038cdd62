#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "E2E.h"
#include "TempDir.h"
#include "Windowed.h"

// A whole visit by the keyboard alone: the real binary in a window on a virtual X server, driven
// by real key presses that xdotool sends through the X server, as a player's keyboard would.
// The game runs on the frame clock; every key waits for the state it acts on to show in the
// trace (never for a time), so the run does not depend on how fast the machine is.
namespace {
constexpr const char* kInsideVariable = "KESTRUNE_KEYS_INSIDE";
// A safety net for a game that never reaches a state (a failure, not a pace): generous, since
// software GL under a loaded machine may be slow.
constexpr auto kPatience = std::chrono::seconds(240);

// The game running in the background, its trace read as it grows.
class Game {
public:
    Game(const std::string& args, const std::string& trace, const std::string& log) : trace_(trace) {
        pid_ = fork();
        if (pid_ == 0) {
            const std::string command = "exec " + Binary() + " " + args + " > '" + log + "' 2>&1";
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~Game() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The trace's complete lines so far.
    const std::vector<nlohmann::json>& Records() {
        const std::string text = ReadText(trace_);
        while (true) {
            const std::size_t end = text.find('\n', read_);
            if (end == std::string::npos) break;
            records_.push_back(nlohmann::json::parse(text.substr(read_, end - read_)));
            read_ = end + 1;
        }
        return records_;
    }
    // Waits until the trace shows what `seen` looks for (true), the game ends, or patience runs out.
    bool WaitFor(const std::string& what, const std::function<bool(const std::vector<nlohmann::json>&)>& seen) {
        const auto until = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < until) {
            if (seen(Records())) return true;
            if (Ended()) {
                ADD_FAILURE() << "the game ended before " << what;
                return seen(Records());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ADD_FAILURE() << "the game never showed " << what;
        return false;
    }
    bool Ended() {
        if (exited_) return true;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exited_ = true;
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        return exited_;
    }
    int status() const { return status_; }

private:
    std::string trace_;
    pid_t pid_ = -1;
    bool exited_ = false;
    int status_ = -1;
    std::size_t read_ = 0;
    std::vector<nlohmann::json> records_;
};

// Real key presses, through the X server's test extension, to the window that has the focus.
void Key(const std::string& keys) {
    ASSERT_EQ(std::system(("xdotool key --clearmodifiers " + keys).c_str()), 0) << keys;
}

using Trace = std::vector<nlohmann::json>;

// The arguments of a record that has one.
nlohmann::json One(const std::string& arg) {
    return nlohmann::json::array({arg});
}

std::size_t Count(const Trace& t, const std::string& kind, const std::string& name,
                  const nlohmann::json& args = nullptr) {
    std::size_t n = 0;
    for (const auto& r : t)
        if (r["kind"] == kind && r["name"] == name && (args.is_null() || r["args"] == args)) ++n;
    return n;
}

// Whether the latest layout lists an element of that name.
bool Shows(const Trace& t, const std::string& name) {
    for (auto it = t.rbegin(); it != t.rend(); ++it) {
        if ((*it)["kind"] != "ui" || (*it)["name"] != "layout") continue;
        for (const auto& e : (*it)["args"][2])
            if (e["name"] == name) return true;
        return false;
    }
    return false;
}

// The focused control's name as the trace last told it ("" before any).
std::string Focus(const Trace& t) {
    for (auto it = t.rbegin(); it != t.rend(); ++it)
        if ((*it)["kind"] == "ui" && (*it)["name"] == "focus") return (*it)["args"][0].get<std::string>();
    return "";
}

std::vector<float> Tone(double seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 22050.0));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * static_cast<float>(std::sin(i * 0.05));
    return s;
}
}  // namespace

// Select a song, play it, lose, restart, lose again, go back to the songs, open Settings, turn
// the music down, close it and quit, by the keys alone; on the first launch the music-folder
// question (the game's own panel) and the flashing-lights note are answered by key too.
TEST(KeyboardPlayE2E, APlayerCanDoEverythingWithTheKeyboardAlone) {
    if (!std::getenv(kInsideVariable)) {
        REQUIRE_XVFB();
        ASSERT_EQ(Shell("command -v xdotool && command -v xset").status, 0)
            << "xdotool or xset is missing: install the packages of scripts/setup.sh to run the keyboard test";
        RunTestInsideXvfb("KeyboardPlayE2E.APlayerCanDoEverythingWithTheKeyboardAlone", kInsideVariable, "1280x720x24",
                          900);
        return;
    }
    TempDir dir;
    std::filesystem::create_directories(dir / "music");
    const std::string first = dir / "music/Alpha.wav", second = dir / "music/Beta.wav";
    WriteWav(first, Tone(60.0), 22050);
    WriteWav(second, Tone(60.0), 22050);
    const std::string trace = dir / "trace.jsonl";
    WriteText(trace, "");
    Game game("--gl " + std::string(engine::sdl::GlProfileName(GlUnderTest())) +
                  " --frame-clock --window 1280x720 --seed 4 --data-dir " + (dir / "data") + " --music-dir " +
                  (dir / "music") + " --trace " + trace,
              trace, dir / "log.txt");
    ASSERT_EQ(std::system("xdotool search --sync --name Kestrune windowfocus >/dev/null 2>&1"), 0);
    // One press is one key: a busy machine that delays a release must not make the X server
    // repeat the key (the arrows and Tab repeat in the game, as held keys should).
    ASSERT_EQ(std::system("xset r off"), 0);

    // The first launch: the question about the music folder, in the game's own look; Enter allows.
    ASSERT_TRUE(game.WaitFor("the music-folder question", [](const Trace& t) { return Shows(t, "Allow"); }));
    Key("Return");
    ASSERT_TRUE(game.WaitFor("the flashing-lights note", [](const Trace& t) { return Shows(t, "OK"); }));
    Key("Return");
    ASSERT_TRUE(game.WaitFor("the song list", [](const Trace& t) {
        return !Shows(t, "OK") && Shows(t, "Settings") && Count(t, "library", "shown") > 0;
    }));

    // Down and Up move the selection (the first Down selects the focused first song).
    Key("Down");
    ASSERT_TRUE(game.WaitFor("the first song selected",
                             [&](const Trace& t) { return Count(t, "library", "selected", One(first)) == 1; }));
    Key("Down");
    ASSERT_TRUE(game.WaitFor("the second song selected",
                             [&](const Trace& t) { return Count(t, "library", "selected", One(second)) == 1; }));
    Key("Up");
    ASSERT_TRUE(game.WaitFor("the first song again",
                             [&](const Trace& t) { return Count(t, "library", "selected", One(first)) == 2; }));

    // Enter plays it; Enter on the start panel starts the run.
    Key("Return");
    ASSERT_TRUE(
        game.WaitFor("the run", [](const Trace& t) { return Count(t, "scene", "loaded", One("Tunnel")) == 1; }));
    ASSERT_TRUE(game.WaitFor("the end of the intro",
                             [](const Trace& t) { return Count(t, "event", "OnAnimIntroEvent", One("end")) == 1; }));
    Key("Return");
    ASSERT_TRUE(
        game.WaitFor("the run's start", [](const Trace& t) { return Count(t, "event", "OnPlayerStartEvent") == 1; }));

    // P pauses; Enter presses the focused Resume, and the run goes on after the count-in.
    Key("p");
    ASSERT_TRUE(game.WaitFor("the pause panel",
                             [](const Trace& t) { return Count(t, "app", "pause") == 1 && Shows(t, "Resume"); }));
    ASSERT_TRUE(game.WaitFor("the focus on Resume", [](const Trace& t) { return Focus(t) == "Resume"; }));
    Key("Return");
    ASSERT_TRUE(game.WaitFor("the count-in and the resume", [](const Trace& t) {
        return Count(t, "app", "count-in") == 3 && Count(t, "app", "resume") == 1;
    }));

    // Lost (nobody steers): Enter on the focused Restart plays the song again.
    ASSERT_TRUE(game.WaitFor("game over", [](const Trace& t) {
        return Count(t, "event", "OnAnimFailEvent", One("end")) == 1 && Shows(t, "RESTART") && Focus(t) == "RESTART";
    }));
    Key("Return");
    ASSERT_TRUE(
        game.WaitFor("the restart", [](const Trace& t) { return Count(t, "scene", "loaded", One("Tunnel")) == 2; }));
    ASSERT_TRUE(game.WaitFor("the second intro's end",
                             [](const Trace& t) { return Count(t, "event", "OnAnimIntroEvent", One("end")) == 2; }));
    Key("space");
    ASSERT_TRUE(game.WaitFor("the second run's start",
                             [](const Trace& t) { return Count(t, "event", "OnPlayerStartEvent") == 2; }));

    // Lost again: Esc goes back to the songs, where the song played is still selected.
    ASSERT_TRUE(game.WaitFor("the second game over", [](const Trace& t) {
        return Count(t, "event", "OnAnimFailEvent", One("end")) == 2 && Shows(t, "RESTART");
    }));
    Key("Escape");
    ASSERT_TRUE(game.WaitFor("the song list again", [](const Trace& t) {
        return Count(t, "scene", "loaded", One("MusicLibrary")) == 2 && Count(t, "library", "shown") >= 2 &&
               Shows(t, "Settings");
    }));
    for (const auto& r : game.Records())
        if (r["kind"] == "library" && r["name"] == "shown") {
            EXPECT_TRUE(r["args"][1] == "" || r["args"][1] == first) << r.dump();
        }

    // Tab reaches Settings; Enter opens it.
    for (int tabs = 0; Focus(game.Records()) != "Settings"; ++tabs) {
        ASSERT_LT(tabs, 12) << "Tab never reached Settings";
        const std::size_t focusRecords = Count(game.Records(), "ui", "focus");
        Key("Tab");
        ASSERT_TRUE(
            game.WaitFor("the focus moving", [&](const Trace& t) { return Count(t, "ui", "focus") > focusRecords; }));
    }
    Key("Return");
    ASSERT_TRUE(game.WaitFor("the settings", [](const Trace& t) { return Shows(t, "Close"); }));
    // The first control has the focus; Right goes to the music volume's slider, and Left turns
    // the music down one step.
    ASSERT_TRUE(
        game.WaitFor("the focus on the first control", [](const Trace& t) { return Focus(t) == "Music volume down"; }));
    Key("Right");
    ASSERT_TRUE(
        game.WaitFor("the focus on the slider", [](const Trace& t) { return Focus(t) == "Music volume slider"; }));
    Key("Left");
    ASSERT_TRUE(game.WaitFor("the music turned down", [](const Trace& t) {
        for (const auto& r : t)
            if (r["kind"] == "prefs" && r["name"] == "SETTINGS_MUSIC_VOLUME" &&
                std::abs(r["args"][0].get<double>() - 0.9) < 1e-6)
                return true;
        return false;
    }));

    // Esc closes Settings, Esc again asks to quit, and Enter quits.
    Key("Escape");
    ASSERT_TRUE(
        game.WaitFor("the settings closed", [](const Trace& t) { return !Shows(t, "Close") && Shows(t, "Settings"); }));
    Key("Escape");
    ASSERT_TRUE(game.WaitFor("the quit question", [](const Trace& t) { return Shows(t, "Quit"); }));
    Key("Return");
    ASSERT_TRUE(game.WaitFor("the end of the game", [](const Trace& t) { return Count(t, "app", "quit") == 1; }));
    ASSERT_TRUE(game.WaitFor("the program's exit", [&](const Trace&) { return game.Ended(); }));
    EXPECT_EQ(game.status(), 0) << ReadText(dir / "log.txt");
}
