// The desktop's folder dialogs: which programs are tried with which arguments, how their answer
// is read, and a real run of a dialog program found on PATH.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/FolderDialog.h"
#include "engine/platform/desktop/FolderDialogs.h"

using namespace engine;

namespace {
// PATH set to one folder for the test's life.
class OnlyPath {
public:
    explicit OnlyPath(const std::string& folder) {
        if (const char* old = std::getenv("PATH")) saved_ = old;
        setenv("PATH", folder.c_str(), 1);
    }
    ~OnlyPath() { setenv("PATH", saved_.c_str(), 1); }

private:
    std::string saved_;
};

void Script(const std::string& path, const std::string& body) {
    WriteText(path, "#!/bin/sh\n" + body);
    chmod(path.c_str(), 0755);
}
}  // namespace

TEST(FolderDialogs, ZenityComesFirstThenKdialogEachStartingAtTheFolder) {
    auto programs = desktop::FolderDialogPrograms("/home/ann/Music");
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0].program, "zenity");
    EXPECT_NE(std::find(programs[0].args.begin(), programs[0].args.end(), "--directory"), programs[0].args.end());
    EXPECT_NE(std::find(programs[0].args.begin(), programs[0].args.end(), "--filename=/home/ann/Music/"),
              programs[0].args.end());
    EXPECT_EQ(programs[1].program, "kdialog");
    EXPECT_EQ(programs[1].args[0], "--getexistingdirectory");
    EXPECT_EQ(programs[1].args[1], "/home/ann/Music");
}

TEST(FolderDialogs, OnlyAnAbsoluteFolderPrintedWithSuccessIsAnAnswer) {
    struct Case {
        int status;
        const char* output;
        std::optional<std::string> folder;
    } cases[] = {
        {0, "/home/ann/Music\n", "/home/ann/Music"},
        {0, "/a b/ç \"q\"\nextra", "/a b/ç \"q\""},
        {1, "", std::nullopt},                 // cancelled
        {0, "", std::nullopt},                 // nothing printed
        {0, "relative/path\n", std::nullopt},  // not a full path
        {5, "/home\n", std::nullopt},          // an error exit
    };
    for (const Case& c : cases) EXPECT_EQ(desktop::FolderFromDialogOutput(c.status, c.output), c.folder) << c.output;
}

TEST_F(TestWorld, TheFirstDialogOnThePathIsRunAndItsAnswerRead) {
    TempDir bin;
    TempDir chosen;
    {
        // Neither program installed: no dialog is shown.
        OnlyPath path(bin.path().string());
        EXPECT_FALSE(desktop::OnPath("zenity"));
        EXPECT_FALSE(desktop::ChooseFolderWithDesktopDialog("/").shown);
    }
    // A kdialog that answers with a folder, its arguments echoed to a file.
    Script(bin / "kdialog", "echo \"$@\" > '" + (bin / "args.txt") + "'\necho '" + chosen.path().string() + "'\n");
    {
        OnlyPath path(bin.path().string());
        EXPECT_TRUE(desktop::OnPath("kdialog"));
        FolderDialogResult result = desktop::ChooseFolderWithDesktopDialog("/start here");
        EXPECT_TRUE(result.shown);
        EXPECT_EQ(result.folder, std::optional<std::string>(chosen.path().string()));
        EXPECT_EQ(ReadText(bin / "args.txt"), "--getexistingdirectory /start here --title Choose your music folder\n");
    }
    // A zenity whose player cancels: shown, nothing chosen, kdialog not asked.
    Script(bin / "zenity", "exit 1\n");
    std::filesystem::remove(bin / "args.txt");
    {
        OnlyPath path(bin.path().string());
        FolderDialogResult result = desktop::ChooseFolderWithDesktopDialog("/");
        EXPECT_TRUE(result.shown);
        EXPECT_FALSE(result.folder);
        EXPECT_FALSE(std::filesystem::exists(bin / "args.txt"));
    }
    // Through the engine's dialog, on a worker.
    {
        OnlyPath path(bin.path().string());
        FolderDialog::Set(desktop::ChooseFolderWithDesktopDialog);
        auto task = FolderDialog::Choose("/");
        ASSERT_TRUE(WaitFor([&] { return task.IsDone(); }));
        EXPECT_TRUE(task.Result().shown);
        FolderDialog::Set({});
        auto none = FolderDialog::Choose("/");
        ASSERT_TRUE(WaitFor([&] { return none.IsDone(); }));
        EXPECT_FALSE(none.Result().shown);
    }
}
