#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "E2E.h"
#include "TempDir.h"

// A headless run of the tunnel: the ads backend's calls appear in the trace in the order the
// manager makes them, the initialisation and the load complete on a later frame, and the banner
// view is destroyed when the run ends, before the last record. The ad unit is the build's
// setting unless the data folder's settings override it.
TEST(AdsTraceE2E, AHeadlessRunTracesTheAdsCallsInOrder) {
    struct Case {
        std::string overrideFile;
        std::string unit;
    };
    for (const Case& c : {Case{"", "kestrune-house-banner-bottom"},
                          Case{R"({"ads.bannerUnitId": "unit-from-the-data-folder"})", "unit-from-the-data-folder"}}) {
        SCOPED_TRACE(c.unit);
        TempDir dir;
        std::filesystem::create_directories(dir / "data");
        if (!c.overrideFile.empty()) WriteText(dir / "data/settings.json", c.overrideFile);
        ASSERT_EQ(RunKestrune("--headless --scene Tunnel --seed 3 --seconds 2 --trace " + (dir / "t.jsonl") +
                              " --data-dir " + (dir / "data")),
                  0);
        auto trace = ReadTrace(dir / "t.jsonl");
        std::vector<nlohmann::json> ads;
        for (auto& r : trace)
            if (r["kind"] == "ads") ads.push_back(r);
        std::vector<std::string> names;
        for (auto& r : ads) names.push_back(r["name"]);
        EXPECT_EQ(names, (std::vector<std::string>{"SetRequestConfiguration", "Initialize", "CreateBannerView",
                                                   "BuildAdRequest", "LoadAd", "InitializationComplete", "AdLoaded",
                                                   "DestroyBannerView"}));
        ASSERT_EQ(ads.size(), 8u);
        EXPECT_EQ(ads[2]["args"], nlohmann::json::array({1, c.unit, 320, 50, "bottom"}));
        EXPECT_GT(ads[5]["frame"].get<long long>(), ads[1]["frame"].get<long long>());
        EXPECT_EQ(ads[6]["frame"], ads[5]["frame"]);
        EXPECT_EQ(trace.back()["name"], "quit");
    }
}
