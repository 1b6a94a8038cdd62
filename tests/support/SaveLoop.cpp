// kestrune_save_loop prefs FILE | library FOLDER: saves over and over through the program's own
// save code, alternating two known contents, until it is killed. Writes "ready" on standard
// output once the first save is done.
//   prefs FILE      the preferences, through Prefs::Save, to FILE
//   library FOLDER  the song library, through MetadataDAL::SaveMetadatas, to FOLDER/DeviceLibrary.json
#include <cstdio>
#include <string>
#include <thread>

#include "SaveLoopContent.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "library/MetadataDAL.h"

namespace {
void Ready() {
    std::puts("ready");
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "prefs" && kind != "library") {
        std::fprintf(stderr, "usage: kestrune_save_loop prefs FILE | library FOLDER\n");
        return 2;
    }
    engine::Log::SetEcho(false);
    if (kind == "prefs") {
        engine::Prefs::Load(argv[2]);
        for (long round = 0;; ++round) {
            saveloop::FillPrefs(round % 2 == 0 ? 'A' : 'B');
            if (!engine::Prefs::Save()) return 1;
            if (round == 0) Ready();
        }
    }
    engine::Application::SetPersistentDataPath(argv[2]);
    const std::vector<library::Metadata> songs[] = {saveloop::Songs('A'), saveloop::Songs('B')};
    for (long round = 0;; ++round) {
        // The write runs on a worker; one save at a time, as the game's library does.
        engine::Task<void> task = library::MetadataDAL::SaveMetadatas(songs[round % 2]);
        while (!task.IsDone()) std::this_thread::yield();
        if (round == 0) Ready();
    }
}
