// The commands take their options before, between or after their words.
#include <gtest/gtest.h>

#include "app/Options.h"

using app::ParseOptions;

namespace {
// Rebuilds the command line for failure messages. Arguments are joined by single spaces without
// quotes, so {"analyze", "a b.mp3"} reads analyze a b.mp3 and the boundary between arguments is
// not visible.
std::string Joined(const std::vector<std::string>& args) {
    std::string line;
    for (const auto& a : args) line += (line.empty() ? "" : " ") + a;
    return line;
}
}  // namespace

// Runs each argument order through ParseOptions and checks the same three results: file, mode and
// offset. Cases without --offset expect 0, and those without --beats expect Tight, so the defaults
// are covered as well.
TEST(CommandOrderTest, AnalyzeTakesItsOptionsOnEitherSideOfTheFile) {
    struct Case {
        std::vector<std::string> args;
        std::string file;
        settings::BeatSync mode;
        int offsetMs;
    };
    using settings::BeatSync;
    // The less obvious rows: -40 and -150 follow --offset and are read as its value, not as
    // options; after "--" even the word analyze is a file name; and a lone "-" is accepted as a
    // file.
    const std::vector<Case> cases = {
        {{"analyze", "--beats", "tight", "song.mp3"}, "song.mp3", BeatSync::Tight, 0},
        {{"analyze", "song.mp3", "--beats", "tight"}, "song.mp3", BeatSync::Tight, 0},
        {{"analyze", "--offset", "-40", "a b.mp3", "--beats", "classic"}, "a b.mp3", BeatSync::Classic, -40},
        {{"analyze", "s.ogg", "--offset", "30", "--beats", "tight"}, "s.ogg", BeatSync::Tight, 30},
        {{"--beats", "tight", "analyze", "s.ogg"}, "s.ogg", BeatSync::Tight, 0},
        // A file whose name looks like an option comes after "--"; a value may start with a dash.
        // Without --beats, analyze listens with Tight.
        {{"analyze", "--offset", "-150", "--", "--odd.mp3"}, "--odd.mp3", BeatSync::Tight, -150},
        {{"analyze", "--", "analyze"}, "analyze", BeatSync::Tight, 0},
        {{"analyze", "-"}, "-", BeatSync::Tight, 0},
    };
    for (const Case& c : cases) {
        auto r = ParseOptions(c.args);
        // A refused command line ends the whole test here, because the option checks below only
        // mean something after a successful parse.
        ASSERT_TRUE(r.ok()) << Joined(c.args) << ": " << r.error;
        EXPECT_EQ(r.options.analyzePath, c.file) << Joined(c.args);
        EXPECT_EQ(r.options.analyze.mode, c.mode) << Joined(c.args);
        EXPECT_EQ(r.options.analyze.offsetMs, c.offsetMs) << Joined(c.args);
        // Guards against analyze also switching on the other command.
        EXPECT_FALSE(r.options.libraryScan);
    }
}

// Every case holds the same words and options in a different order, so one set of expectations
// serves them all. The second case even puts an option between library and scan.
TEST(CommandOrderTest, LibraryScanTakesItsOptionsAnywhere) {
    const std::vector<std::vector<std::string>> cases = {
        {"library", "scan", "--data-dir", "/d", "--permission", "granted"},
        {"library", "--data-dir", "/d", "scan", "--permission", "granted"},
        {"--data-dir", "/d", "--permission", "granted", "library", "scan"},
        {"--permission", "granted", "library", "scan", "--data-dir", "/d"},
    };
    for (const auto& args : cases) {
        auto r = ParseOptions(args);
        ASSERT_TRUE(r.ok()) << Joined(args) << ": " << r.error;
        EXPECT_TRUE(r.options.libraryScan) << Joined(args);
        // None of the cases passes --headless, so this shows that the scan turns it on by itself.
        EXPECT_TRUE(r.options.headless);
        EXPECT_EQ(r.options.dataDir, "/d") << Joined(args);
        // Comparing with a filled optional fails both when the permission was left unset and when
        // it was read as denied.
        EXPECT_EQ(r.options.permission, std::optional<bool>(true)) << Joined(args);
        EXPECT_TRUE(r.options.analyzePath.empty());
    }
}

// Compares the complete error text, so rewording a message in the parser means updating this table
// too.
TEST(CommandOrderTest, EachRefusalSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // An empty file name counts as no file, and two files are refused even with an option between
    // them. Offset 160 lies outside the range and 1.5 is not a whole number, yet both get the same
    // message. An option is also judged by its command: --headless is unknown to analyze, while
    // --beats is unknown to library scan and to a plain run.
    const std::vector<Case> cases = {
        {{"analyze"}, "analyze needs exactly one FILE"},
        {{"analyze", "--beats", "tight"}, "analyze needs exactly one FILE"},
        {{"analyze", "a.mp3", "b.mp3"}, "analyze needs exactly one FILE"},
        {{"analyze", "a.mp3", "--beats", "tight", "b.mp3"}, "analyze needs exactly one FILE"},
        {{"analyze", ""}, "analyze needs exactly one FILE"},
        {{"analyze", "a.mp3", "--beats"}, "option --beats needs a value"},
        {{"analyze", "a.mp3", "--offset"}, "option --offset needs a value"},
        {{"analyze", "a.mp3", "--beats", "loose"}, "--beats takes classic or tight"},
        {{"analyze", "--offset", "160", "a.mp3"}, "--offset takes milliseconds from -150 to 150"},
        {{"analyze", "a.mp3", "--offset", "1.5"}, "--offset takes milliseconds from -150 to 150"},
        {{"analyze", "a.mp3", "--frames", "3"}, "unknown analyze option '--frames'"},
        {{"analyze", "--headless", "a.mp3"}, "unknown analyze option '--headless'"},
        {{"library"}, "library needs the command scan"},
        {{"library", "--data-dir", "/d"}, "library needs the command scan"},
        {{"library", "list"}, "library needs the command scan"},
        {{"library", "scan", "extra"}, "library scan takes no FILE ('extra')"},
        {{"library", "scan", "--beats", "tight"}, "unknown option '--beats'"},
        {{"library", "scan", "--data-dir"}, "option --data-dir needs a value"},
        {{"--beats", "tight"}, "unknown option '--beats'"},
        {{"scan", "library"}, "unknown command 'scan'"},
        {{"--headless", "song.mp3"}, "unknown command 'song.mp3'"},
    };
    for (const Case& c : cases) {
        auto r = ParseOptions(c.args);
        // A mismatch does not stop the loop, so one run reports every wrong message.
        EXPECT_EQ(r.error, c.error) << Joined(c.args);
    }
}

// Both command words appear here directly after an option that takes a value. The parser has to
// consume them as the scene and the trace path, leaving neither command selected.
TEST(CommandOrderTest, ARunsOptionValueIsNeverTakenForACommand) {
    auto r = ParseOptions({"--scene", "analyze", "--headless", "--trace", "library"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.scene, "analyze");
    EXPECT_EQ(r.options.tracePath, "library");
    EXPECT_TRUE(r.options.analyzePath.empty());
    EXPECT_FALSE(r.options.libraryScan);
}
