// The unit suites' main() under node (the browser build's tests): the page's program runs
// without threads, so the suites do too, with the engine's cooperative tasks and streams.
#include <gtest/gtest.h>

#include "engine/Tasks.h"
#include "engine/audio/StreamCursor.h"

int main(int argc, char** argv) {
    engine::TaskPool::SetCooperative(true, 0.006);
    engine::StreamCursor::SetCooperative(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
