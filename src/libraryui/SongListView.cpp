#include "libraryui/SongListView.h"

#include <algorithm>
#include <numeric>

#include "libraryui/SongText.h"

namespace {
bool Present(const std::optional<std::string>& text) { return text && !text->empty(); }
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

size_t SongListView::Add(const SongFields& song) {
    rows_.push_back(RowOf(song));
    orderStale_ = visibleStale_ = true;
    return rows_.size() - 1;
}

size_t SongListView::Add(const std::string& name, const std::optional<std::string>& album) {
    return Add(SongFields{name, std::nullopt, album, name});
}

void SongListView::Set(size_t index, const SongFields& song) {
    if (index >= rows_.size()) return;
    rows_[index] = RowOf(song);
    orderStale_ = visibleStale_ = true;
}

std::string SongListView::SearchText(const SongFields& song) {
    // One folded line per text: a word never matches across two of them.
    std::string text = SongText::Folded(song.title);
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
        if (end > i) words.push_back(folded.substr(i, end - i));
        i = end + 1;
    }
    return words;
}

bool SongListView::Matches(std::string_view searchText, const std::vector<std::string>& words) {
    return std::all_of(words.begin(), words.end(),
                       [searchText](const std::string& w) { return searchText.find(w) != std::string_view::npos; });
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
    words_ = SearchWords(query);
    if (narrows) {
        std::erase_if(visible_, [this](size_t row) { return !Matches(row); });
        return;
    }
    visibleStale_ = true;
}

bool SongListView::Matches(size_t row) const { return Matches(rows_[row].searchText, words_); }

bool SongListView::Before(size_t a, size_t b) const {
    const Row& x = rows_[a];
    const Row& y = rows_[b];
    if (sort_ == SongSort::ArtistThenName) {
        if (x.hasArtist != y.hasArtist) return x.hasArtist;
        if (x.artistKey != y.artistKey) return x.artistKey < y.artistKey;
    }
    if (sort_ != SongSort::Name) {
        if (x.hasAlbum != y.hasAlbum) return x.hasAlbum;
        if (x.albumKey != y.albumKey) return x.albumKey < y.albumKey;
    }
    if (x.titleKey != y.titleKey) return x.titleKey < y.titleKey;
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

const std::vector<size_t>& SongListView::Visible() const {
    Update();
    return visible_;
}

const char* SongListView::PrefText(SongSort sort) {
    switch (sort) {
        case SongSort::AlbumThenName: return "album";
        case SongSort::ArtistThenName: return "artist";
        case SongSort::Name: break;
    }
    return "name";
}

SongSort SongListView::FromPrefText(const std::string& text) {
    if (text == "album") return SongSort::AlbumThenName;
    if (text == "artist") return SongSort::ArtistThenName;
    return SongSort::Name;
}
