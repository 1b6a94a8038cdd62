/*
 * Checks the preferences store by driving its static calls against a file in a temporary directory
 * and then reading that file, the reloaded values and the captured log. Most tests follow one
 * path: Load names the file, setters change values in memory, Save writes them as JSON, and a
 * second Load shows what survived. Load has to come before Save, since Save takes no path and
 * writes to the file loaded last. The failure cases pin down what stays on disk when a write fails
 * or the text can't be read.
 */
#include <filesystem>
#include <functional>
#include <limits>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Prefs.h"

using namespace engine;
namespace fs = std::filesystem;

class PrefsTest : public TestWorld {
protected:
    // GoogleTest builds a new fixture object for each test, so each has its own TempDir.
    TempDir dir;
    std::string file() const { return dir / "prefs.json"; }
};

TEST_F(PrefsTest, ValuesRoundTripThroughTheFileInItsDocumentedShape) {
    Prefs::Load(file());
    Prefs::SetInt("BEST_SCORE", 12);
    Prefs::SetInt("LAST_SCORE", -9);
    Prefs::SetFloat("VOLUME", 0.5f);
    Prefs::SetString("LAST_COLOR_USED", "AAAAgD8AAAAAAAAAAAAAgD8=");
    ASSERT_TRUE(Prefs::Save());
    // The whole text is compared, so the group order, the key order and the lack of spaces are all
    // part of the format.
    EXPECT_EQ(ReadText(file()), R"({"int":{"BEST_SCORE":12,"LAST_SCORE":-9},"float":{"VOLUME":0.5},)"
                                R"("string":{"LAST_COLOR_USED":"AAAAgD8AAAAAAAAAAAAAgD8="}})");
    // Empties the values in memory, so those read after the next Load can only come from the file.
    Prefs::Reset();
    EXPECT_FALSE(Prefs::HasKey("BEST_SCORE"));
    Prefs::Load(file());
    EXPECT_EQ(Prefs::GetInt("BEST_SCORE"), 12);
    EXPECT_EQ(Prefs::GetInt("LAST_SCORE"), -9);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("VOLUME"), 0.5f);
    EXPECT_EQ(Prefs::GetString("LAST_COLOR_USED"), "AAAAgD8AAAAAAAAAAAAAgD8=");
    EXPECT_EQ(Prefs::GetInt("MISSING", 7), 7);
}

TEST_F(PrefsTest, AKeyHoldsOneKindAndDeleteRemovesIt) {
    Prefs::SetInt("K", 1);
    Prefs::SetString("K", "text");
    // Getting the fallback -1 rather than 1 shows that the string write removed the integer under
    // the same key.
    EXPECT_EQ(Prefs::GetInt("K", -1), -1);
    EXPECT_EQ(Prefs::GetString("K"), "text");
    Prefs::DeleteKey("K");
    EXPECT_FALSE(Prefs::HasKey("K"));
    // The two entries come from SetInt and SetString; DeleteKey adds none.
    EXPECT_EQ(Traced("prefs", "K").size(), 2u) << "each write is traced";
}

TEST_F(PrefsTest, SaveReplacesTheFileAtomically) {
    Prefs::Load(file());
    Prefs::SetInt("A", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::SetInt("A", 2);
    ASSERT_TRUE(Prefs::Save());
    // Kinds without values are still written, as empty objects.
    EXPECT_EQ(ReadText(file()), R"({"int":{"A":2},"float":{},"string":{}})");
    for (auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "prefs.json") << "no temporary file is left behind";
}

TEST_F(PrefsTest, FailedSaveIsReportedAndKeepsTheOldFile) {
    // A file whose name is just short enough to exist has a temporary name too long to create,
    // so the write fails.
    const std::string longName = dir / std::string(250, 'p');
    Prefs::Load(longName);
    Prefs::SetInt("A", 1);
    ASSERT_FALSE(Prefs::Save());
    EXPECT_TRUE(Logged(LogLevel::Error, "couldn't be saved"));
    // Written directly because Save can't create this file; memory then holds 2 against the file's
    // 1, so an unchanged file shows that the failed save didn't touch it.
    WriteText(longName, R"({"int":{"A":1},"float":{},"string":{}})");
    Prefs::Load(longName);
    Prefs::SetInt("A", 2);
    EXPECT_FALSE(Prefs::Save());
    EXPECT_EQ(ReadText(longName), R"({"int":{"A":1},"float":{},"string":{}})");
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndPreferencesStartEmpty) {
    // Besides broken syntax and wrong types, 99999999999 is beyond a 32-bit int (2147483647) and
    // 6.4e38 beyond the largest float (about 3.4e38). An empty file counts as corrupt too, unlike
    // an absent one.
    const char* cases[] = {
        "{not json",
        "[1,2,3]",
        R"({"int":{"A":"one"}})",
        R"({"int":{"A":99999999999}})",
        R"({"float":{"A":6.4e38}})",
        R"({"string":{"S":5}})",
        "",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Clears the copy set aside by the previous case, otherwise the count below would exceed
        // 1.
        for (auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
        WriteText(file(), text);
        logs.clear();
        Prefs::Load(file());
        EXPECT_FALSE(Prefs::HasKey("A"));
        EXPECT_TRUE(Logged(LogLevel::Error, "is corrupt"));
        EXPECT_FALSE(fs::exists(file()));
        int aside = 0;
        for (auto& entry : fs::directory_iterator(dir.path())) {
            EXPECT_NE(entry.path().filename().string().find("prefs.json.corrupt-"), std::string::npos);
            EXPECT_EQ(ReadText(entry.path().string()), text) << "the bad file is kept as it was";
            ++aside;
        }
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefusedSoTheFileStaysReadable) {
    Prefs::Load(file());
    Prefs::SetFloat("VOLUME", 0.5f);
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        logs.clear();
        Prefs::SetFloat("VOLUME", bad);
        // VOLUME already has a value, which must survive the refusal; OTHER has none and must stay
        // absent.
        Prefs::SetFloat("OTHER", bad);
        EXPECT_TRUE(Logged(LogLevel::Error, "is not a finite number"));
    }
    ASSERT_TRUE(Prefs::Save());
    logs.clear();
    Prefs::Load(file());
    EXPECT_FLOAT_EQ(Prefs::GetFloat("VOLUME"), 0.5f);
    EXPECT_FALSE(Prefs::HasKey("OTHER"));
    EXPECT_TRUE(logs.empty());
}

TEST_F(PrefsTest, AbsentFileMeansEmptyPreferencesWithoutAnError) {
    Prefs::Load(file());
    EXPECT_FALSE(Prefs::HasKey("BEST_SCORE"));
    EXPECT_TRUE(logs.empty());
}

// SaveIfChanged writes only after a change since the last load or save: each kind of change
// counts, a deleted key that was not there does not.
TEST_F(PrefsTest, SaveIfChangedWritesOnlyAfterAChange) {
    Prefs::Load(file());
    // Having nothing to write still counts as success, so only the file's existence tells whether
    // a write took place.
    ASSERT_TRUE(Prefs::SaveIfChanged());
    EXPECT_FALSE(fs::exists(file())) << "nothing changed since the load";
    struct Case {
        const char* change;
        std::function<void()> apply;
        bool writes;
    };
    // The order matters: the cases share one store, and "delete" needs the VOLUME set by the
    // "float" case.
    const Case cases[] = {
        {"int", [] { Prefs::SetInt("BEST_SCORE", 40); }, true},
        {"float", [] { Prefs::SetFloat("VOLUME", 0.25f); }, true},
        {"string", [] { Prefs::SetString("SONG_SORT", "album"); }, true},
        {"delete", [] { Prefs::DeleteKey("VOLUME"); }, true},
        {"delete of an absent key", [] { Prefs::DeleteKey("NO_SUCH_KEY"); }, false},
        {"delete all", [] { Prefs::DeleteAll(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        std::error_code ec;
        fs::remove(file(), ec);
        c.apply();
        ASSERT_TRUE(Prefs::SaveIfChanged());
        EXPECT_EQ(fs::exists(file()), c.writes);
        // With the file removed again and no new change, a second call must not bring it back,
        // which shows that the first one cleared the pending change.
        fs::remove(file(), ec);
        ASSERT_TRUE(Prefs::SaveIfChanged());
        EXPECT_FALSE(fs::exists(file())) << "saved once per change";
    }
}
