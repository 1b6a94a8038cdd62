#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Tasks.h"

namespace libraryui {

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
///
/// A long list (AsyncFromRows songs or more) searches and sorts on a worker: SetQuery and
/// SetSort return at once, Visible() keeps the last result until the new one is taken in by
/// Poll() on the main thread, and a result overtaken by a newer query or order is never taken
/// in. A shorter list answers at once.
class SongListView {
public:
    /// Adds a song; returns its index (the count before the call). Songs whose titles compare
    /// equal (they differ in case or accents only) keep the order they were added in.
    size_t Add(const SongFields& song);
    /// Adds a song known by a name and an album only (the name serves as title and file name).
    size_t Add(const std::string& name, const std::optional<std::string>& album);
    /// Gives the song at `index` new texts (its tags were read later).
    void Set(size_t index, const SongFields& song);
    size_t size() const { return _rows->size(); }

    void SetSort(SongSort sort);
    SongSort sort() const { return _sort; }
    /// The search as typed; "" shows every song.
    void SetQuery(const std::string& query);
    const std::string& query() const { return _query; }

    /// The indices of the songs shown, in the order shown.
    const std::vector<size_t>& Visible() const;

    /// Takes in the worker's result when it is the one for the current query and order; true
    /// when Visible() changed. Main thread, once a frame.
    bool Poll();
    /// Whether a worker is still searching or sorting for the current query and order.
    bool pending() const { return _job.valid(); }
    /// Lists this long or longer search and sort on a worker.
    static constexpr size_t AsyncFromRows = 4096;
    /// Lowers or raises that length for this view (tests).
    void SetAsyncFrom(size_t rows) { _asyncFrom = rows; }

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
    using Rows = std::vector<Row>;
    using Order = std::vector<size_t>;
    // What a search or sort makes: the sorted indices of every song and the visible ones.
    struct Result {
        std::shared_ptr<const Order> order;
        Order visible;
        std::uint64_t generation = 0;
    };
    static Row RowOf(const SongFields& song);
    static bool Before(const Rows& rows, SongSort sort, size_t a, size_t b);
    // The whole search and sort, on any thread: `order` is reused when given (it is the rows'
    // current order), else made.
    static Result Compute(const std::shared_ptr<const Rows>& rows, std::shared_ptr<const Order> order, SongSort sort,
                          const std::vector<std::string>& words);
    // The rows to change, copied first when a worker still reads them; any search under way is
    // dropped, as it does not know the change.
    Rows& MutableRows();
    void Update() const;
    // Starts the worker for the current query and order (dropping any earlier one).
    void StartJob();

    std::shared_ptr<Rows> _rows = std::make_shared<Rows>();
    SongSort _sort = SongSort::Name;
    std::string _query;
    std::vector<std::string> _words;
    // The sorted indices of every song (null when out of date), and the visible ones.
    mutable std::shared_ptr<const Order> _order;
    mutable Order _visible;
    mutable bool _visibleStale = true;
    size_t _asyncFrom = AsyncFromRows;
    // The worker's search for the newest query and order, and the count that tells results apart.
    engine::Task<Result> _job;
    std::uint64_t _generation = 0;
};

}  // namespace libraryui
