#pragma once
#include <string>

#include "engine/Prefs.h"

// The two contents the save loop alternates between. Every value carries the round's letter,
// so a file that mixed two saves, or a cut one, can never pass for either.
namespace saveloop {

// A few large values: building the text stays cheap beside writing and flushing it, so most
// kills land inside the write.
constexpr int kKeys = 8;

/// Fills the preferences with the content of one letter ('A' or 'B').
inline void FillPrefs(char letter) {
    engine::Prefs::DeleteAll();
    for (int i = 0; i < kKeys; ++i)
        engine::Prefs::SetString("key" + std::to_string(i), std::string(16384, letter));
    engine::Prefs::SetInt("round", letter);
    engine::Prefs::SetFloat("half", letter == 'A' ? 0.5f : 0.25f);
}

/// The file text of a letter's content.
inline std::string PrefsText(char letter) {
    FillPrefs(letter);
    return engine::Prefs::Serialize();
}

}  // namespace saveloop
