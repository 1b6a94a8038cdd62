#include <gtest/gtest.h>

#include "engine/Tasks.h"

// Worker threads hold the crypto library's per-thread state until they end: the workers stop
// when the tests are done, before the leak check at exit looks for it.
namespace {
class StopWorkers : public ::testing::Environment {
public:
    void TearDown() override { engine::TaskPool::Shutdown(); }
};
[[maybe_unused]] ::testing::Environment* const kStopWorkers = ::testing::AddGlobalTestEnvironment(new StopWorkers);
}  // namespace
