#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
int Shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
std::string Quoted(const std::string& path) { return "'" + path + "'"; }
}  // namespace

// cmake --install into a prefix with a space in it, the prefix then moved elsewhere, and the
// program started through PATH from an unrelated folder: it must still find its own assets.
TEST(InstallE2E, TheInstalledProgramFindsItsAssetsWhereverItIs) {
    const char* bin = std::getenv("KESTRUNE_BIN");
    ASSERT_NE(bin, nullptr);
    const std::string build = fs::path(bin).parent_path().string();
    TempDir dir;
    const std::string prefix = dir / "first prefix";
    ASSERT_EQ(Shell("cmake --install " + Quoted(build) + " --prefix " + Quoted(prefix) + " >" +
                    Quoted(dir / "install.log") + " 2>&1"),
              0)
        << ReadText(dir / "install.log");

    for (const char* file : {KESTRUNE_INSTALL_BINDIR "/kestrune", "share/kestrune/assets/settings.json", "share/kestrune/assets/audio/jump.mp3",
                             "share/applications/kestrune.desktop", "share/icons/hicolor/scalable/apps/kestrune.svg",
                             "share/icons/hicolor/256x256/apps/kestrune.png", "share/man/man6/kestrune.6.gz",
                             "share/metainfo/org.kestrune.kestrune.metainfo.xml", "share/doc/kestrune/copyright",
                             "share/doc/kestrune/changelog.gz"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(prefix) / file)) << file;
    const std::string entry = ReadText(fs::path(prefix) / "share/applications/kestrune.desktop");
    for (const char* line : {"Exec=kestrune\n", "Icon=kestrune\n", "Type=Application\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    const std::string metainfo = ReadText(fs::path(prefix) / "share/metainfo/org.kestrune.kestrune.metainfo.xml");
    EXPECT_NE(metainfo.find("<launchable type=\"desktop-id\">kestrune.desktop</launchable>"), std::string::npos);
    EXPECT_NE(metainfo.find("<release version=\"" KESTRUNE_PROJECT_VERSION "\""), std::string::npos) << metainfo;
    // The manual page is a gzip stream, with no name or time stamp in its header (same bytes at every build).
    const std::string page = ReadText(fs::path(prefix) / "share/man/man6/kestrune.6.gz");
    ASSERT_GE(page.size(), 10u);
    EXPECT_EQ(page.substr(0, 2), "\x1f\x8b");
    EXPECT_EQ(page[3] & 0x08, 0) << "file name in the gzip header";
    EXPECT_EQ(page.substr(4, 4), std::string(4, '\0')) << "time stamp in the gzip header";

    const std::string moved = dir / "moved prefix";
    fs::rename(prefix, moved);
    fs::create_directories(dir / "elsewhere");
    const std::string out = dir / "run.log";
    ASSERT_EQ(Shell("cd " + Quoted(dir / "elsewhere") + " && env -u KESTRUNE_ASSETS PATH=" + Quoted(moved + "/" KESTRUNE_INSTALL_BINDIR) +
                    ":\"$PATH\" kestrune --headless --seconds 2 --data-dir " + Quoted(dir / "data") +
                    " --music-dir " + Quoted(dir / "elsewhere") + " >" +
                    Quoted(out) + " 2>&1"),
              0)
        << ReadText(out);
    const std::string log = ReadText(out);
    EXPECT_NE(log.find("Assets from '" + moved + "/share/kestrune/assets'"), std::string::npos) << log;
    EXPECT_EQ(log.find("not found"), std::string::npos) << log;

    // The library command started the same way copies the built-in song out of the moved assets
    // (marked here, so that a copy from anywhere else shows).
    const fs::path song = fs::path(moved) / "share/kestrune/assets/audio/Kelpwater - Duskline.mp3";
    const std::string marked = ReadText(song) + "installed copy";
    WriteText(song, marked);
    const std::string scanData = dir / "scan data";
    ASSERT_EQ(Shell("cd " + Quoted(dir / "elsewhere") + " && env -u KESTRUNE_ASSETS PATH=" + Quoted(moved + "/" KESTRUNE_INSTALL_BINDIR) +
                    ":\"$PATH\" kestrune library scan --permission granted --data-dir " + Quoted(scanData) +
                    " --music-dir " + Quoted(dir / "elsewhere") + " >" + Quoted(out) + " 2>&1"),
              0)
        << ReadText(out);
    const std::string scan = ReadText(out);
    EXPECT_EQ(scan.find("not found"), std::string::npos) << scan;
    EXPECT_TRUE(ReadText(fs::path(scanData) / "Kelpwater - Duskline.mp3") == marked) << scan;
}
