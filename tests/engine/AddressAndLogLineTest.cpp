// The desktop hands only web addresses to the system's opener, and every log line stays one
// line whatever the texts it carries.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Log.h"
#include "engine/platform/desktop/UrlOpener.h"

using namespace engine;

TEST(DesktopAddresses, OnlyHttpsAndHttpAddressesWithAHostAreOpened) {
    struct Case {
        const char* url;
        bool opened;
        const char* reason;
    } cases[] = {
        {"https://kestrune.example.org/rate", true, ""},
        {"http://example.org", true, ""},
        {"HTTPS://Example.org/Path?q=1#top", true, ""},
        {"file:///etc/passwd", false, "scheme"},
        {"javascript:alert(1)", false, "scheme"},
        {"smb://server/share", false, "scheme"},
        {"data:text/html,<b>x</b>", false, "scheme"},
        {"kestrune-social://profile/kestrune", false, "scheme"},
        {"ftp://example.org/file", false, "scheme"},
        {"example.org/rate", false, "no scheme"},
        {"", false, "no scheme"},
        {"--help", false, "no scheme"},
        {"https:example.org", false, "no host"},
        {"https://", false, "no host"},
        {"https:///etc/passwd", false, "no host"},
        {"https://example.org/a b", false, "space"},
        {"https://example.org/\nfake line", false, "control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        std::string reason;
        EXPECT_EQ(desktop::IsOpenableAddress(c.url, reason), c.opened);
        // The table holds only a fragment of the expected reason, so it is searched for within the
        // full text. For opened addresses the reason is not checked.
        if (!c.opened) {
            EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        }
    }
}

class LogLines : public TestWorld {};

TEST_F(LogLines, RefusedAddressesAreLoggedWithTheReasonAndControlCharactersAreEscaped) {
    // What the log writes on standard error, caught in a file.
    TempDir dir;
    std::fflush(stderr);
    // Keeps the real standard error under a second descriptor, so that it can be put back after
    // the capture.
    const int saved = ::dup(2);
    const int file = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Checked before descriptor 2 is replaced, so a failure here leaves the test with its normal
    // standard error.
    ASSERT_GE(file, 0);
    ::dup2(file, 2);
    Log::SetEcho(true);
    desktop::OpenWithDesktopHandler("file:///etc/passwd\n[info] forged line");
    Log::SetEcho(false);
    // Anything still buffered must reach the file before descriptor 2 points back to the original
    // stream.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    // The newline inside the address must come out as a backslash and an n. The exact comparison
    // also shows that the forged "[info]" text did not start a line of its own.
    EXPECT_EQ(ReadText(dir / "stderr"),
              "[error] Refusing to open 'file:///etc/passwd\\n[info] forged line': its scheme is not https: or "
              "http:, the only ones opened\n");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].first, LogLevel::Error);
    // Carriage return and tab get their short escapes, while other control bytes such as 0x1b and
    // 0x7f become \x and two hex digits.
    EXPECT_EQ(EscapeControls("a\rb\tc\x1b[2Jd\x7f"), "a\\rb\\tc\\x1b[2Jd\\x7f");
    // The UTF-8 bytes of accented letters are all above 0x7f and must pass through unchanged.
    EXPECT_EQ(EscapeControls("plain ünïcode"), "plain ünïcode");
}
