/*
 * Checks how the data and music folders are derived from HOME and, when that is missing or empty,
 * from the account's home, with the environment changed only through guards that restore it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "engine/platform/desktop/DataFolder.h"

using namespace engine::desktop;

namespace {
// Sets or unsets an environment variable for one scope.
class EnvVar {
public:
    // Copies the old value before changing it, because setenv can invalidate what getenv returned.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a literal does.
    const char* name_;
    std::optional<std::string> old_;
};
}  // namespace

// Without HOME the folders come from the account's home, never from the current folder.
TEST(DataFolderHome, WithoutHomeTheAccountsHomeIsUsed) {
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_TRUE(account && account->pw_dir);
    const std::string home = account->pw_dir;
    EnvVar data("XDG_DATA_HOME", nullptr);
    EnvVar config("XDG_CONFIG_HOME", "/nonexistent-config");
    // The cast gives both items one type for the loop; an unset and an empty HOME must act alike.
    for (const char* value : {static_cast<const char*>(nullptr), ""}) {
        EnvVar unset("HOME", value);
        EXPECT_EQ(ResolveDataFolder(""), home + "/.local/share/kestrune");
        EXPECT_EQ(ResolveMusicFolder(""), home + "/Music");
    }
    EnvVar set("HOME", "/home/someone");
    EXPECT_EQ(ResolveDataFolder(""), "/home/someone/.local/share/kestrune");
}

TEST(DataFolderHome, NoFolderAtAllIsRefusedWithTheReason) {
    std::string why;
    EXPECT_FALSE(PrepareDataFolder("", why));
    EXPECT_NE(why.find("--data-dir"), std::string::npos) << why;
}
