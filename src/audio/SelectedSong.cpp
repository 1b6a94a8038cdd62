/*
 * Keeps the provider in a function-local static, built on first use, and asks it afresh on each
 * Path call.
 */
#include "audio/SelectedSong.h"

namespace audio {

namespace {
SelectedSong::Provider& Current() {
    static SelectedSong::Provider provider;
    return provider;
}
}  // namespace

std::optional<std::string> SelectedSong::Path() {
    if (!Current()) return std::nullopt;
    return Current()();
}

void SelectedSong::SetProvider(Provider provider) {
    Current() = std::move(provider);
}

}  // namespace audio
