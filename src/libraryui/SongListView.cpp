/*
 * Keeps the song list's order and search result as indices into the stored rows. Add and SetSort
 * only mark order_ and visible_ out of date; Visible then runs Update, which sorts where needed
 * and filters the sorted indices. SetQuery does the same for visible_ alone, except when a single
 * word is typed on, where it filters visible_ in place at once. As visible_ takes its sequence
 * from order_, a new order makes it stale too.
 */
#include "libraryui/SongListView.h"

#include <algorithm>
#include <numeric>

#include "libraryui/SongText.h"

size_t SongListView::Add(const std::string& name, const std::optional<std::string>& album) {
    Row row;
    // Keys and folded text are made once per song here, so sorting and searching only compare
    // stored bytes.
    row.nameKey = SongText::SortKey(name);
    row.hasAlbum = album && !album->empty();
    if (row.hasAlbum) row.albumKey = SongText::SortKey(*album);
    // The line break stops a typed word from matching across both parts: name "ab" with album "cd"
    // is not found by "bc".
    row.searchText = SongText::Folded(name) + '\n' + (row.hasAlbum ? SongText::Folded(*album) : std::string());
    rows_.push_back(std::move(row));
    orderStale_ = visibleStale_ = true;
    return rows_.size() - 1;
}

void SongListView::SetSort(SongSort sort) {
    if (sort == sort_) return;
    sort_ = sort;
    orderStale_ = visibleStale_ = true;
}

void SongListView::SetQuery(const std::string& query) {
    if (query == query_) return;
    // Typing on narrows what shows already: only the songs shown now need looking at.
    bool narrows = !visibleStale_ && !orderStale_ && query.size() > query_.size() && query.starts_with(query_) &&
                   query_.find(' ') == std::string::npos && query.find(' ') == std::string::npos;
    query_ = query;
    words_.clear();
    std::string folded = SongText::Folded(query);
    size_t i = 0;
    // Runs of spaces give no empty words: "le  bo" yields "le" at 0, nothing at 3, then "bo" at 4.
    while (i < folded.size()) {
        size_t end = folded.find(' ', i);
        if (end == std::string::npos) end = folded.size();
        if (end > i) words_.push_back(folded.substr(i, end - i));
        i = end + 1;
    }
    if (narrows) {
        std::erase_if(visible_, [this](size_t row) { return !Matches(row); });
        return;
    }
    visibleStale_ = true;
}

bool SongListView::Matches(size_t row) const {
    const std::string& text = rows_[row].searchText;
    // With no words this is true, so an empty or blank query shows every song.
    return std::all_of(words_.begin(), words_.end(),
                       [&text](const std::string& w) { return text.find(w) != std::string::npos; });
}

bool SongListView::Before(size_t a, size_t b) const {
    const Row& x = rows_[a];
    const Row& y = rows_[b];
    if (sort_ == SongSort::AlbumThenName) {
        if (x.hasAlbum != y.hasAlbum) return x.hasAlbum;
        if (x.albumKey != y.albumKey) return x.albumKey < y.albumKey;
    }
    if (x.nameKey != y.nameKey) return x.nameKey < y.nameKey;
    // Names equal but for case or accents: the library's order, so the list never shuffles.
    return a < b;
}

void SongListView::Update() const {
    if (orderStale_) {
        order_.resize(rows_.size());
        std::iota(order_.begin(), order_.end(), size_t{0});
        std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) { return Before(a, b); });
        orderStale_ = false;
        visibleStale_ = true;
    }
    if (!visibleStale_) return;
    visible_.clear();
    for (size_t i : order_)
        if (Matches(i)) visible_.push_back(i);
    visibleStale_ = false;
}

// The reference is to visible_ itself, so later changes to the query or order alter what the
// caller holds.
const std::vector<size_t>& SongListView::Visible() const {
    Update();
    return visible_;
}

const char* SongListView::PrefText(SongSort sort) {
    return sort == SongSort::AlbumThenName ? "album" : "name";
}

SongSort SongListView::FromPrefText(const std::string& text) {
    return text == "album" ? SongSort::AlbumThenName : SongSort::Name;
}
