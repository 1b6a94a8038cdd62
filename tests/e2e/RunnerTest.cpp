#include <gtest/gtest.h>

#include "app/Options.h"

TEST(OptionsTest, Placeholder) { EXPECT_TRUE(app::ParseOptions({"--headless"}).ok()); }
