#pragma once
#include <functional>
#include <optional>
#include <string>

namespace audio {

/// Where the run reads the song that the library has selected.
///
/// The library state is not part of the program yet, so by default nothing is selected; the
/// library (and tests) install a provider that answers with the selected song's path.
class SelectedSong {
public:
    using Provider = std::function<std::optional<std::string>()>;
    /// The selected song's path, or nothing when no song is selected.
    static std::optional<std::string> Path();
    /// Installs the provider (an empty one restores "no selection").
    static void SetProvider(Provider provider);
};

}  // namespace audio
