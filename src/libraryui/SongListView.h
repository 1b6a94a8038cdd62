#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

/// The orders the song list offers.
enum class SongSort {
    /// By name.
    Name,
    /// By album, then by name within each album; songs without an album come last.
    AlbumThenName,
};

/// The song list's order and search, apart from the entries that show them: songs are added
/// once (by index, in the order added) and the view says which of them show, in which order.
/// Names compare in the locale's natural order, blind to case and accents (SongText); a search
/// keeps the songs whose name or album holds every word typed, blind to case and accents too.
/// Neither changes the songs themselves or the order they were added in.
class SongListView {
public:
    /// Adds a song; returns its index (the count before the call). Songs whose names compare
    /// equal (they differ in case or accents only) keep the order they were added in.
    size_t Add(const std::string& name, const std::optional<std::string>& album);
    size_t size() const { return rows_.size(); }

    void SetSort(SongSort sort);
    SongSort sort() const { return sort_; }
    /// The search as typed; "" shows every song.
    void SetQuery(const std::string& query);
    const std::string& query() const { return query_; }

    /// The indices of the songs shown, in the order shown.
    const std::vector<size_t>& Visible() const;

    /// The preference key and texts of the order ("name", "album").
    static constexpr const char* PrefKey = "SONG_SORT";
    static const char* PrefText(SongSort sort);
    /// The order a preference text names; Name for any other text.
    static SongSort FromPrefText(const std::string& text);

private:
    struct Row {
        std::string nameKey;
        std::string albumKey;
        bool hasAlbum = false;
        // Folded name and album, one line each, for the search.
        std::string searchText;
    };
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
