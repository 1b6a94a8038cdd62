#include <map>
#include <memory>
#include <optional>
#include <string>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Resources.h"

namespace {
using engine::Resources;

// Assets packed into the application's package rather than laid out as files: bytes by name,
// and no plain file for any of them.
class PackedAssets : public engine::AssetReader {
public:
    std::map<std::string, std::string> packed;
    std::optional<std::string> Read(const std::string& name) const override {
        auto it = packed.find(name);
        return it == packed.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<std::string> FileOf(const std::string&) const override { return std::nullopt; }
    std::string Origin() const override { return "package"; }
};

class AssetReaderTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        saved_ = Resources::root();
    }
    void TearDown() override {
        Resources::SetRoot(saved_);
        TestWorld::TearDown();
    }

private:
    std::string saved_;
};

TEST_F(AssetReaderTest, AFolderServesItsFilesAndNoNameLeavesIt) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "audio");
    WriteText(dir / "audio/coin.mp3", "coin");
    WriteText(dir / "outside.txt", "secret");
    Resources::SetReader(std::make_shared<engine::AssetFolder>((dir.path() / "audio").string()));
    EXPECT_EQ(Resources::root(), (dir.path() / "audio").string());
    EXPECT_EQ(Resources::Load("coin.mp3"), std::optional<std::string>("coin"));
    EXPECT_EQ(Resources::PathOf("coin.mp3"), std::optional<std::string>((dir.path() / "audio" / "coin.mp3").string()));
    for (const char* name : {"", "../outside.txt", "a/../../outside.txt", "/etc/hostname", "missing.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Resources::Load(name), std::nullopt);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, std::string("Resource '") + name + "' not found"));
    }
    EXPECT_EQ(Resources::PathOf("../outside.txt"), std::nullopt);
}

TEST_F(AssetReaderTest, ResourcesReadThroughTheInstalledReaderOnly) {
    auto packed = std::make_shared<PackedAssets>();
    packed->packed["settings.json"] = "{}";
    Resources::SetReader(packed);
    EXPECT_EQ(Resources::root(), "package");
    EXPECT_EQ(Resources::Load("settings.json"), std::optional<std::string>("{}"));
    // A packed asset has no plain file: path readers are told so instead of getting a guess.
    EXPECT_EQ(Resources::PathOf("settings.json"), std::nullopt);
    // The reader's refusal stands; a name leaving the assets never reaches it.
    packed->packed["../escape"] = "no";
    EXPECT_EQ(Resources::Load("../escape"), std::nullopt);
    EXPECT_EQ(Resources::Load("absent"), std::nullopt);
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "Resource 'absent' not found"));
}

}  // namespace
