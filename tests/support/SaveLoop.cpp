// kestrune_save_loop KIND FILE: saves FILE over and over through the program's own save code,
// alternating two known contents, until it is killed. Writes "ready" on standard output once the
// first save is done. KIND is "prefs" (the preferences' Prefs::Save).
#include <cstdio>
#include <string>

#include "SaveLoopContent.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "prefs") {
        std::fprintf(stderr, "usage: kestrune_save_loop prefs FILE\n");
        return 2;
    }
    engine::Log::SetEcho(false);
    engine::Prefs::Load(argv[2]);
    for (long round = 0;; ++round) {
        saveloop::FillPrefs(round % 2 == 0 ? 'A' : 'B');
        if (!engine::Prefs::Save()) return 1;
        if (round == 0) {
            std::puts("ready");
            std::fflush(stdout);
        }
    }
}
