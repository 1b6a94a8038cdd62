/*
 * Checks a small text language for scripted touches, from its parsing to what a running game sees.
 * The parse tests turn text into a list of timed commands, or into an error that names the line.
 * The source tests hand such a list to Input and step the world, since a command takes effect only
 * when a frame starts at or after its time. Touches are then read back from Input and typed text
 * from TextInput. A last group checks erasing one character from UTF-8 text.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/input/TextInput.h"
#include "engine/input/TouchScript.h"
#include "engine/input/TouchScriptSource.h"

using namespace engine;
using Kind = TouchCommand::Kind;

TEST(InputTouchScriptParse, ValidLines) {
    struct Case {
        const char* text;
        Kind kind;
        double time;
        // A fraction of the screen, not pixels: left stands for (0.25, 0.5) and right for (0.75,
        // 0.5). Key commands leave it at zero.
        glm::vec2 position;
        // Stays 0 when the line names no finger; 99 is the highest number accepted.
        int finger;
    };
    // Both ends of 0..1 are valid positions, and runs of blanks, tabs, a trailing comment and a
    // carriage return are tolerated. A down with no later up also parses, so a script may end with
    // a finger still held.
    const std::vector<Case> cases = {
        {"1.0 down 0.25 0.5", Kind::Down, 1.0, {0.25f, 0.5f}, 0},
        {"3.0 tap 0.5 0.9", Kind::Tap, 3.0, {0.5f, 0.9f}, 0},
        {"1 down left", Kind::Down, 1.0, {0.25f, 0.5f}, 0},
        {"4.0 tap right", Kind::Tap, 4.0, {0.75f, 0.5f}, 0},
        {"  0   tap\t0 1   # corner, with a comment", Kind::Tap, 0.0, {0.0f, 1.0f}, 0},
        {"2.5e0 down 1 0 finger 7\r", Kind::Down, 2.5, {1.0f, 0.0f}, 7},
        {"0.25 tap left finger 99", Kind::Tap, 0.25, {0.25f, 0.5f}, 99},
        {"6 key back", Kind::Key, 6.0, {0.0f, 0.0f}, 0},
        {"7 key pause # P", Kind::Key, 7.0, {0.0f, 0.0f}, 0},
    };
    for (const Case& c : cases) {
        std::string error;
        auto script = TouchScript::Parse(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->commands().size(), 1u) << c.text;
        const TouchCommand& cmd = script->commands()[0];
        EXPECT_EQ(cmd.kind, c.kind) << c.text;
        EXPECT_DOUBLE_EQ(cmd.time, c.time) << c.text;
        EXPECT_EQ(cmd.position, c.position) << c.text;
        EXPECT_EQ(cmd.finger, c.finger) << c.text;
        EXPECT_EQ(cmd.line, 1) << c.text;
    }
}

TEST(InputTouchScriptParse, AWholeScriptKeepsOrderAndLineNumbers) {
    std::string error;
    // Equal times are allowed, as the two lifts at 2.5 show. The second tap at 3.0 is valid
    // because a tap leaves its finger up again.
    auto script = TouchScript::Parse(
        "# hold left, slide, lift\n"
        "\n"
        "1.0 down left\n"
        "1.5 move 0.3 0.5\n"
        "1.5 down right finger 1\n"
        "2.5 up\n"
        "2.5 up finger 1\n"
        "3.0 tap 0.5 0.9\n"
        "3.0 tap 0.5 0.9",
        error);
    ASSERT_TRUE(script) << error;
    const auto& cmds = script->commands();
    ASSERT_EQ(cmds.size(), 7u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[1].kind, Kind::Move);
    EXPECT_EQ(cmds[2].finger, 1);
    EXPECT_EQ(cmds[3].kind, Kind::Up);
    EXPECT_EQ(cmds[3].finger, 0);
    EXPECT_EQ(cmds[6].line, 9);
}

TEST(InputTouchScriptParse, MalformedLinesNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Some of these lines are well formed and fail only because of what came before: each finger
    // must be down before it moves or lifts, must be up before a down or tap, and times may not
    // run backwards. Fingers are tracked separately, so finger 2 being down does not let finger 0
    // lift.
    const std::vector<Case> cases = {
        {"1.0 jump 0 0", "line 1: unknown command 'jump'"},
        {"soon down left", "line 1: 'soon' is not a time in seconds"},
        {"nan down left", "line 1: 'nan' is not a time"},
        {"-1 down left", "line 1: time -1 is negative"},
        {"1.0", "line 1: a time needs a command after it"},
        {"1.0 down", "line 1: 'down' needs a position"},
        {"1.0 tap 0.5", "line 1: 'tap' needs a position"},
        {"1.0 down 0.5 finger 1", "line 1: 'down' needs a position"},
        {"1.0 down 1.5 0.5", "line 1: position 1.5 is outside 0..1"},
        {"1.0 down 0.5 -0.1", "line 1: position -0.1 is outside 0..1"},
        {"1.0 down a b", "line 1: 'a' is not a number"},
        {"1.0 down 0.5 0.5 now", "line 1: unexpected 'now'"},
        {"1.0 down left finger", "line 1: 'finger' needs a whole number from 0 to 99"},
        {"1.0 down left finger 100", "line 1: 'finger' needs a whole number"},
        {"1.0 down left finger 1.5", "line 1: 'finger' needs a whole number"},
        {"1.0 up 0.5 0.5", "line 1: unexpected '0.5'"},
        {"1.0 key",
         "line 1: 'key' needs back, pause, backspace, up, down, left, right, tab, backtab, enter, space, pageup, "
         "pagedown, home or end"},
        {"1.0 key escape",
         "line 1: 'key' needs back, pause, backspace, up, down, left, right, tab, backtab, enter, space, pageup, "
         "pagedown, home or end"},
        {"1.0 key back now", "line 1: unexpected 'now'"},
        {"1.0 up", "line 1: finger 0 is not down"},
        {"1.0 move 0.1 0.1", "line 1: finger 0 is not down"},
        {"1 down left\n2 down right", "line 2: finger 0 is already down"},
        {"1 down left\n2 tap right", "line 2: finger 0 is already down"},
        {"1 down left finger 2\n2 up", "line 2: finger 0 is not down"},
        {"# intro\n\n2 tap left\n1 tap right", "line 4: time 1 is earlier than the line before"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(TouchScript::Parse(c.text, error)) << c.text;
        // A substring match, so an entry may give just the start of a longer message.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(InputTouchScriptParse, LoadNamesTheFile) {
    std::string error;
    EXPECT_FALSE(TouchScript::Load("/nonexistent/touches.txt", error));
    EXPECT_EQ(error, "cannot read the touch script '/nonexistent/touches.txt'");

    auto path = std::filesystem::temp_directory_path() / "kestrune-input-script-test.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << "1 tap left\n2 wiggle\n";
    EXPECT_FALSE(TouchScript::Load(path.string(), error));
    // Compared whole: a parse fault met through Load carries the file's path in front of its line
    // number.
    EXPECT_EQ(error, "touch script '" + path.string() +
                         "', line 2: unknown command 'wiggle' (expected down, move, up, tap, key or type)");
    // Opening the stream again truncates the file, so the faulty script is replaced rather than
    // extended.
    std::ofstream(path) << "1 tap left\n";
    auto script = TouchScript::Load(path.string(), error);
    // Removed before the assertion, which would leave the test early and the file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->commands().size(), 1u);
}

// Keeps its own pointer to the source beside the one given to Input, so a test can ask it whether
// the script has finished.
class InputTouchScriptSourceTest : public TestWorld {
protected:
    void Play(const char* text) {
        std::string error;
        auto script = TouchScript::Parse(text, error);
        // A failed ASSERT returns only from this helper; the calling test goes on with no source
        // set.
        ASSERT_TRUE(script) << error;
        source = std::make_shared<TouchScriptSource>(*script);
        Input::AddSource(source);
    }
    std::shared_ptr<TouchScriptSource> source;
};

TEST_F(InputTouchScriptSourceTest, CommandsReachTheModelAtTheFirstFrameStartingAtTheirTime) {
    Play("0 tap left\n1.0 down right\n1.5 move 0.5 0.25\n2.0 up");
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    // The headless screen is 540 x 960, so left is 0.25 * 540 = 135 across and 0.5 * 960 = 480
    // along the other axis.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(135, 480));
    Step();
    // A tap spans two frames, beginning in one and ending in the next.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // Frame 61 is the first to start at one second.
    Step(58);
    // At 60 frames a second, frame n starts at (n - 1) / 60 seconds. Frame 60 starts just short of
    // 1.0, so the down is not yet due.
    EXPECT_EQ(Time::frameCount(), 60);
    EXPECT_EQ(Input::touchCount(), 0);
    Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(405, 480));
    // Reaches frame 91, which starts at 90 / 60 = 1.5 seconds, when the move is due.
    Step(30);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(270, 240));
    Step(30);
    EXPECT_EQ(Time::frameCount(), 121);
    // The ended touch is still listed in the frame that lifts it.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(source->finished());
}

TEST_F(InputTouchScriptSourceTest, PositionsUseTheScreenSizeWhenTheCommandIsDue) {
    Play("0.1 down 0.5 0.5 finger 4");
    // Resized after the script was parsed and added but before its command is due, so 0.5 of 1000
    // x 500 must give (500, 250).
    Screen::SetSize(1000, 500);
    StepSeconds(0.2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 4);
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(500, 250));
    // A refused size keeps the old one; clearing the world brings the headless default back.
    Screen::SetSize(0, 100);
    EXPECT_EQ(Screen::width(), 1000);
    EXPECT_TRUE(Logged(LogLevel::Warning, "Screen size 0x100 refused"));
    World::Get().Clear();
    EXPECT_EQ(Screen::width(), Screen::DefaultWidth);
    EXPECT_EQ(Screen::height(), Screen::DefaultHeight);
}

TEST(InputTouchScriptParse, TypeAndKeyLines) {
    std::string error;
    auto script = TouchScript::Parse("1.0 type two  words\n1.5 key backspace\n1.6 key enter\n1.7 key backtab\n", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->commands().size(), 4u);
    EXPECT_EQ(script->commands()[0].kind, Kind::Type);
    // The text is rebuilt from its words, so the double space comes back as one.
    EXPECT_EQ(script->commands()[0].text, "two words");
    // Backspace is written as a key but has a kind of its own, since it edits text; enter and
    // backtab share Kind::Key and differ by their NavKey.
    EXPECT_EQ(script->commands()[1].kind, Kind::Backspace);
    EXPECT_EQ(script->commands()[2].kind, Kind::Key);
    EXPECT_EQ(script->commands()[2].key, engine::NavKey::Enter);
    EXPECT_EQ(script->commands()[3].key, engine::NavKey::BackTab);
    for (const char* bad : {"1.0 type", "1.0 key return", "1.0 key backspace now", "1.0 key enter now"}) {
        EXPECT_FALSE(TouchScript::Parse(bad, error)) << bad;
        // rfind from position 0 can match only at the start, so this asks for the prefix.
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
    }
}

TEST(TextInputEditing, EraseLastCharacterTakesAWholeSequence) {
    // Sequences of one, two and four bytes must each vanish whole, as a partly removed one would
    // leave invalid UTF-8. Empty text stays empty.
    for (auto [before, after] : std::vector<std::pair<std::string, std::string>>{
             {"abc", "ab"}, {"caf\u00e9", "caf"}, {"a\u05e9", "a"}, {"\U0001F3B8", ""}, {"", ""}}) {
        std::string text = before;
        engine::EraseLastCharacter(text);
        EXPECT_EQ(text, after) << before;
    }
}

TEST_F(InputTouchScriptSourceTest, TypedTextAndBackspacesAreSeenInOneFrameEach) {
    Play("0 type héllo\n0 key backspace\n");
    std::string seen;
    int backspaces = 0;
    int framesWithText = 0;
    // Runs past the frame in which the commands are due: text or a backspace that lingered would
    // be added again and spoil the totals.
    for (int i = 0; i < 5; ++i) {
        Step();
        seen += TextInput::typed();
        backspaces += TextInput::backspaces();
        framesWithText += TextInput::typed().empty() ? 0 : 1;
    }
    EXPECT_EQ(seen, "héllo");
    EXPECT_EQ(backspaces, 1);
    // One frame with text means the word arrives whole, not letter by letter.
    EXPECT_EQ(framesWithText, 1);
}
