#pragma once
#include <string>
#include <string_view>

namespace libraryui {

/// How the song list compares and searches names: the user's locale's collation with numbers
/// compared by value ("Track 2" before "Track 10"), blind to case and accents.
namespace SongText {
/// A key whose byte order is the collation's order of the texts (bytes compared unsigned, as
/// std::string compares them). Text that is not UTF-8 is read with replacement characters.
std::string SortKey(std::string_view utf8);
/// The text lower-cased, case-folded and without accents ("Été" and "ETE" give "ete"), for
/// matching typed text anywhere in a name.
std::string Folded(std::string_view utf8);
}  // namespace SongText

}  // namespace libraryui
