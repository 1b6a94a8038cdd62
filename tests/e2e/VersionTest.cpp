/*
 * Runs the binary with --version and --help and checks the exit status and text of each. Whether a
 * commit must be named depends on asking git if the test data lies in a work tree.
 */
#include <cstdlib>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "E2E.h"

namespace {
bool SourceIsAGitCheckout() {
    return CaptureCommand("git -C '" KESTRUNE_TEST_DATA "' rev-parse --is-inside-work-tree 2>/dev/null").status == 0;
}
}  // namespace

TEST(VersionE2E, VersionPrintsTheNameAndTheProjectVersionAndHelpMentionsIt) {
    Captured version = CaptureKestrune("--version");
    EXPECT_EQ(version.status, 0);
    std::smatch m;
    // The whole output must match, final newline included. "kestrune 1.2 (git abc)" gives "1.2" in
    // group 1 and "abc" in group 3, which stays unmatched without the git part.
    ASSERT_TRUE(std::regex_match(version.out, m, std::regex("kestrune ([0-9.]+)( \\(git ([^ ()]+)\\))?\n")))
        << version.out;
    EXPECT_EQ(m[1], KESTRUNE_PROJECT_VERSION);
    // A build from a checkout names its commit; a build without git metadata may not.
    if (SourceIsAGitCheckout()) {
        EXPECT_TRUE(m[3].matched) << version.out;
    }

    Captured help = CaptureKestrune("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
}
