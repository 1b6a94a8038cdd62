#pragma once
#include <exception>
#include <memory>
#include <string>

#include "TempDir.h"
#include "TestWorld.h"
#include "engine/Application.h"
#include "engine/Resources.h"
#include "engine/Tasks.h"
#include "library/SongsScanner.h"

/// A test world whose persistent data folder is a fresh temporary folder, with waits for the
/// library's tasks (frames run meanwhile, so main-thread continuations happen).
class LibraryTest : public TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        resourceRoot_ = engine::Resources::root();
        engine::Application::SetPersistentDataPath(data.path().string());
        library::SongsScanner::SetRootPath(music.path().string());
    }
    void TearDown() override {
        library::SongsScanner::SetRootPath("");
        engine::Resources::SetRoot(resourceRoot_);
        TestWorld::TearDown();
    }

    /// The task's value once it is done (its error is thrown).
    template <class T>
    T Await(const engine::Task<T>& task) {
        EXPECT_TRUE(WaitFor([&] { return task.IsDone(); })) << "the task did not finish";
        if constexpr (std::is_void_v<T>) {
            task.Result();
        } else {
            return task.Result();
        }
    }
    /// The message of the task's error ("" when it succeeded).
    template <class T>
    std::string AwaitError(const engine::Task<T>& task) {
        EXPECT_TRUE(WaitFor([&] { return task.IsDone(); })) << "the task did not finish";
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }

    TempDir data;
    TempDir music;

private:
    std::string resourceRoot_;
};
