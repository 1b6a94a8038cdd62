#pragma once
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "ads/AdsManager.h"
#include "engine/platform/desktop/DesktopAdsSdk.h"

// Reads and resets the managers' shared flag, which otherwise lives for the whole test program.
class AdsManagerProbe {
public:
    static bool initialized() { return ads::AdsManager::_initialized; }
    static void Reset() { ads::AdsManager::_initialized = false; }
};

// A world with the desktop ads backend and three scenes: "Library" and "Run" each carry an
// AdsManager, "Plain" does not.
class AdsFixture : public TestWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Installs a fresh desktop backend.
    void InstallSdk(engine::desktop::DesktopAdsSdk::Options options = {});
    // Names of the ads records traced so far, from the given one on.
    std::vector<std::string> AdsCalls(size_t from = 0) const;
    // Number of ads records traced so far.
    size_t AdsCount() const { return Traced("ads").size(); }
    // Number of ads records of one operation.
    size_t Count(const std::string& operation) const { return Traced("ads", operation).size(); }
    // Views whose house banner the UI draws now, by number.
    std::vector<int> ShownBanners() const;
    // Loads a scene at the end of the next frame and runs frames until its banner had a
    // chance to load.
    void SwitchTo(const std::string& scene, int frames = 3);

    std::shared_ptr<engine::desktop::DesktopAdsSdk> sdk;
};
