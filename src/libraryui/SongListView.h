#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The orders the song list offers.
enum class SongSort {
    /// By title (the text an entry shows first).
    Name,
    /// By album, then by title within each album; songs without an album come last.
    AlbumThenName,
    /// By artist, then by album and title; songs without an artist come last.
    ArtistThenName,
};

/// What the list knows of a song for its order and search.
struct SongFields {
    /// What the entry shows first: the title tag, else the file name without its extension.
    std::string title;
    std::optional<std::string> artist;
    std::optional<std::string> album;
    /// The file's name, extension kept (a search finds a song by it too).
    std::string fileName;
};

/// The song list's order and search, apart from the entries that show them: songs are added
/// once (by index, in the order added) and the view says which of them show, in which order.
/// Texts compare in the locale's natural order, blind to case and accents (SongText); a search
/// keeps the songs whose title, artist, album or file name hold every word typed, blind to case
/// and accents too. Neither changes the songs themselves or the order they were added in.
class SongListView {
public:
    /// Adds a song; returns its index (the count before the call). Songs whose titles compare
    /// equal (they differ in case or accents only) keep the order they were added in.
    size_t Add(const SongFields& song);
    /// Adds a song known by a name and an album only (the name serves as title and file name).
    size_t Add(const std::string& name, const std::optional<std::string>& album);
    /// Gives the song at `index` new texts (its tags were read later).
    void Set(size_t index, const SongFields& song);
    size_t size() const { return rows_.size(); }

    void SetSort(SongSort sort);
    SongSort sort() const { return sort_; }
    /// The search as typed; "" shows every song.
    void SetQuery(const std::string& query);
    const std::string& query() const { return query_; }

    /// The indices of the songs shown, in the order shown.
    const std::vector<size_t>& Visible() const;

    /// The search's pieces, pure and usable from any thread: the words of a typed search
    /// (folded, split at spaces), the folded text a song is searched in, and whether that text
    /// holds every word.
    static std::vector<std::string> SearchWords(std::string_view query);
    static std::string SearchText(const SongFields& song);
    static bool Matches(std::string_view searchText, const std::vector<std::string>& words);

    /// The preference key and texts of the order ("name", "album", "artist").
    static constexpr const char* PrefKey = "SONG_SORT";
    static const char* PrefText(SongSort sort);
    /// The order a preference text names; Name for any other text.
    static SongSort FromPrefText(const std::string& text);

private:
    struct Row {
        std::string titleKey;
        std::string albumKey;
        std::string artistKey;
        bool hasAlbum = false;
        bool hasArtist = false;
        std::string searchText;
    };
    static Row RowOf(const SongFields& song);
    bool Before(size_t a, size_t b) const;
    bool Matches(size_t row) const;
    void Update() const;

    std::vector<Row> rows_;
    SongSort sort_ = SongSort::Name;
    std::string query_;
    std::vector<std::string> words_;
    // The sorted indices of every song, and the visible ones; rebuilt when out of date.
    mutable std::vector<size_t> order_;
    mutable std::vector<size_t> visible_;
    mutable bool orderStale_ = true;
    mutable bool visibleStale_ = true;
};
