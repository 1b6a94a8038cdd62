#pragma once
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "library/Metadata.h"
#include "library/MetadataDAL.h"

// The two contents the save loop alternates between. Every value carries the round's letter,
// so a file that mixed two saves, or a cut one, can never pass for either. A few short values:
// building the text stays cheap beside writing and flushing it to disk (also under the
// sanitizers), so many kills land inside the write.
namespace saveloop {

constexpr int kKeys = 8;

/// Fills the preferences with the content of one letter ('A' or 'B').
inline void FillPrefs(char letter) {
    engine::Prefs::DeleteAll();
    for (int i = 0; i < kKeys; ++i) engine::Prefs::SetString("key" + std::to_string(i), std::string(512, letter));
    engine::Prefs::SetInt("round", letter);
    engine::Prefs::SetFloat("half", letter == 'A' ? 0.5f : 0.25f);
}

/// The preferences file's text of a letter's content.
inline std::string PrefsText(char letter) {
    FillPrefs(letter);
    return engine::Prefs::Serialize();
}

/// The song records of a letter's content.
inline std::vector<library::Metadata> Songs(char letter) {
    std::vector<library::Metadata> out;
    for (int i = 0; i < kKeys; ++i) {
        std::string name = std::string(256, letter) + std::to_string(i) + ".mp3";
        out.push_back(library::Metadata{name, "/music/" + name, std::string(1, letter), std::nullopt, std::nullopt,
                                        std::nullopt});
    }
    return out;
}

/// The library file's text of a letter's content.
inline std::string LibraryText(char letter) {
    return library::MetadataDAL::ToJson(Songs(letter));
}

}  // namespace saveloop
