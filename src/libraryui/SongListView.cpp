/*
 * Works out which songs show and in which order, as indices into rows whose sort keys and search
 * text are folded once, when a song is added or set. A change of rows, sort or query marks the
 * result stale, narrows it in place or starts a worker. Compute does the full work either way: for
 * stale results inside Visible(), or on the worker, whose result Poll takes in. The sorted order
 * of all songs is kept apart from the visible ones, so a new query can filter it without sorting
 * again.
 */
#include "libraryui/SongListView.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "libraryui/SongText.h"

namespace libraryui {

namespace {
bool Present(const std::optional<std::string>& text) {
    return text && !text->empty();
}
}  // namespace

SongListView::Row SongListView::RowOf(const SongFields& song) {
    Row row;
    row.titleKey = SongText::SortKey(song.title);
    row.hasAlbum = Present(song.album);
    if (row.hasAlbum) row.albumKey = SongText::SortKey(*song.album);
    row.hasArtist = Present(song.artist);
    if (row.hasArtist) row.artistKey = SongText::SortKey(*song.artist);
    row.searchText = SearchText(song);
    return row;
}

// Every change to the rows goes through here. The result is marked stale, so the next Visible()
// works it out on the calling thread, for a long list too, unless a new job is started first.
SongListView::Rows& SongListView::MutableRows() {
    // A worker may still be reading these rows: it keeps them, and this view goes on with a copy.
    if (_rows.use_count() > 1) _rows = std::make_shared<Rows>(*_rows);
    _order.reset();
    _visibleStale = true;
    // The generation does not change here, so a job left in place would still pass Poll's check
    // and bring in an order made without this change.
    _job = {};
    return *_rows;
}

size_t SongListView::Add(const SongFields& song) {
    MutableRows().push_back(RowOf(song));
    return _rows->size() - 1;
}

size_t SongListView::Add(const std::string& name, const std::optional<std::string>& album) {
    return Add(SongFields{name, std::nullopt, album, name});
}

void SongListView::Set(size_t index, const SongFields& song) {
    // Checked before MutableRows, so an index out of range neither copies the rows nor drops a
    // running job.
    if (index >= _rows->size()) return;
    MutableRows()[index] = RowOf(song);
}

std::string SongListView::SearchText(const SongFields& song) {
    // One folded line per text: a word never matches across two of them.
    std::string text = SongText::Folded(song.title);
    // A missing artist or album still gets its line, left empty.
    for (const std::optional<std::string>* part : {&song.artist, &song.album})
        text += '\n' + (Present(*part) ? SongText::Folded(**part) : std::string());
    text += '\n' + SongText::Folded(song.fileName);
    return text;
}

std::vector<std::string> SongListView::SearchWords(std::string_view query) {
    std::vector<std::string> words;
    std::string folded = SongText::Folded(query);
    size_t i = 0;
    while (i < folded.size()) {
        size_t end = folded.find(' ', i);
        if (end == std::string::npos) end = folded.size();
        // An empty piece between two spaces is skipped: the folded text "blue  sky" has spaces at
        // 4 and 5, so the piece at 5 is empty and the words are "blue" and "sky".
        if (end > i) words.push_back(folded.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

// Words may match in different lines and in the middle of a longer word. With no words every text
// matches.
bool SongListView::Matches(std::string_view searchText, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [searchText](const std::string& w) { return searchText.find(w) != std::string_view::npos; });
}

void SongListView::SetSort(SongSort sort) {
    if (sort == _sort) return;
    _sort = sort;
    // Without an order Compute sorts anew; SetQuery leaves the order alone, so there the worker
    // may only have to filter.
    _order.reset();
    if (_rows->size() >= _asyncFrom)
        StartJob();
    else
        _visibleStale = true;
}

void SongListView::SetQuery(const std::string& query) {
    if (query == _query) return;
    // Typing on narrows what shows already: only the songs shown now need looking at.
    bool narrows = !_visibleStale && _order && !_job.valid() && query.size() > _query.size() &&
                   query.starts_with(_query) && _query.find(' ') == std::string::npos &&
                   query.find(' ') == std::string::npos;
    // The old query is needed up to here, to tell whether the new one continues it.
    _query = query;
    _words = SearchWords(query);
    if (_rows->size() >= _asyncFrom) {
        StartJob();
        return;
    }
    if (narrows) {
        // From "sun" to "sunn", a song already left out for lacking "sun" cannot hold "sunn".
        // Erasing keeps the others in their order, so nothing is sorted.
        std::erase_if(_visible, [this](size_t row) { return !Matches((*_rows)[row].searchText, _words); });
        return;
    }
    _visibleStale = true;
}

// A strict order for std::sort, from the widest key to the narrowest: artist falls through to
// album, and album to title. Two songs that both lack an album have equal empty keys and go on to
// the title. The index settles the last tie, which std::sort, not being stable, would not do by
// itself.
bool SongListView::Before(const Rows& rows, SongSort sort, size_t a, size_t b) {
    const Row& x = rows[a];
    const Row& y = rows[b];
    if (sort == SongSort::ArtistThenName) {
        if (x.hasArtist != y.hasArtist) return x.hasArtist;
        if (x.artistKey != y.artistKey) return x.artistKey < y.artistKey;
    }
    if (sort != SongSort::Name) {
        if (x.hasAlbum != y.hasAlbum) return x.hasAlbum;
        if (x.albumKey != y.albumKey) return x.albumKey < y.albumKey;
    }
    if (x.titleKey != y.titleKey) return x.titleKey < y.titleKey;
    // Names equal but for case or accents: the library's order, so the list never shuffles.
    return a < b;
}

// Reads only its arguments, so a worker can run it while the view changes. The order it used or
// made goes back with the result, to be kept for the next query.
SongListView::Result SongListView::Compute(const std::shared_ptr<const Rows>& rows, std::shared_ptr<const Order> order,
                                           SongSort sort, const std::vector<std::string>& words) {
    Result result;
    if (!order) {
        auto sorted = std::make_shared<Order>(rows->size());
        std::iota(sorted->begin(), sorted->end(), size_t{0});
        std::sort(sorted->begin(), sorted->end(), [&](size_t a, size_t b) { return Before(*rows, sort, a, b); });
        order = std::move(sorted);
    }
    if (words.empty()) {
        result.visible = *order;
    } else {
        for (size_t i : *order)
            if (Matches((*rows)[i].searchText, words)) result.visible.push_back(i);
    }
    result.order = std::move(order);
    return result;
}

void SongListView::StartJob() {
    const std::uint64_t generation = ++_generation;
    // The job copies what it needs and shares the rows. That share raises the use count
    // MutableRows looks at, which is what keeps the rows from changing under the worker.
    _job = engine::RunTask(
        [rows = std::shared_ptr<const Rows>(_rows), order = _order, sort = _sort, words = _words, generation] {
            Result result = Compute(rows, order, sort, words);
            result.generation = generation;
            return result;
        });
}

bool SongListView::Poll() {
    if (!_job.valid() || !_job.IsDone()) return false;
    engine::Task<Result> done = std::move(_job);
    _job = {};
    if (done.failed()) {
        // Out of memory on the worker: worked out here instead when next asked.
        _visibleStale = true;
        // Reported as a change so that the caller asks for Visible(), which then computes here.
        return true;
    }
    Result& result = done.Result();
    // Only the newest query's and order's result is ever shown.
    if (result.generation != _generation) return false;
    _order = std::move(result.order);
    _visible = std::move(result.visible);
    _visibleStale = false;
    return true;
}

void SongListView::Update() const {
    // While a worker searches, the last result stays.
    if (!_visibleStale || _job.valid()) return;
    Result result = Compute(_rows, _order, _sort, _words);
    _order = std::move(result.order);
    _visible = std::move(result.visible);
    _visibleStale = false;
}

const std::vector<size_t>& SongListView::Visible() const {
    Update();
    return _visible;
}

const char* SongListView::PrefText(SongSort sort) {
    switch (sort) {
        case SongSort::AlbumThenName:
            return "album";
        case SongSort::ArtistThenName:
            return "artist";
        case SongSort::Name:
            break;
    }
    return "name";
}

SongSort SongListView::FromPrefText(const std::string& text) {
    if (text == "album") return SongSort::AlbumThenName;
    if (text == "artist") return SongSort::ArtistThenName;
    return SongSort::Name;
}

}  // namespace libraryui
