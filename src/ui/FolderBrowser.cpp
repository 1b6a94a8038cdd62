/*
 * Builds a pop-up folder picker from the panel widgets and walks the file system one folder at a
 * time. Open creates the card with its fixed controls, then Enter reads a folder's subfolders and
 * Show draws one page of them; a click on a row calls Enter again, so browsing is a loop through
 * those two. Page redraws from the list already read, without going back to the disk. Use and
 * Cancel both set _closed and destroy the canvas object, but only Use hands the folder on.
 */
#include "ui/FolderBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"

namespace ui {

namespace fs = std::filesystem;

namespace {
constexpr glm::vec2 kCard{900.0f, 1480.0f};
constexpr float kInner = 780.0f;
constexpr glm::vec2 kRow{kInner, 96.0f};
constexpr float kRowGap = 16.0f;

std::string Lower(std::string text) {
    // The cast matters where char is signed: bytes of accented UTF-8 names are negative there, and
    // std::tolower is undefined for negative values other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The folder itself when it exists, else the nearest one above it, else the root.
std::string ExistingFolder(const std::string& start) {
    std::error_code ec;
    fs::path p = start.empty() ? fs::path("/") : fs::path(start);
    while (!p.empty() && !fs::is_directory(p, ec)) {
        // The root is its own parent, so without this check a root that cannot be read would loop
        // forever. With only "/a" present, "/a/b/c" ends at "/a"; a relative path with no existing
        // part runs out to an empty one and gives "/".
        if (p == p.parent_path()) break;
        p = p.parent_path();
    }
    return fs::is_directory(p, ec) ? p.string() : std::string("/");
}
}  // namespace

// A folder that cannot be opened gives an empty list, and a read error midway keeps the names
// found so far. Links to folders are listed too, since is_directory follows them.
std::vector<std::string> FolderBrowser::Subfolders(const std::string& folder, bool* more) {
    std::vector<std::string> out;
    if (more) *more = false;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    size_t read = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        // Files and hidden entries count as well, so the 20001st entry of any kind stops the loop.
        // Sorting comes afterwards, so a cut listing holds the folders the system returned first,
        // not the first by name.
        if (++read > MaxEntriesRead) {
            if (more) *more = true;
            break;
        }
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // A separate error code, because an entry whose kind cannot be read should only be
        // skipped; an error in ec would end the loop.
        std::error_code kind;
        if (it->is_directory(kind)) out.push_back(name);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        const std::string la = Lower(a), lb = Lower(b);
        // Names equal but for case, such as "Rock" and "rock", are ordered by their exact bytes,
        // so the order does not vary with the directory's.
        return la != lb ? la < lb : a < b;
    });
    return out;
}

FolderBrowser* FolderBrowser::Current() {
    FolderBrowser* open = engine::World::Get().FindObjectOfType<FolderBrowser>();
    return open && !open->_closed ? open : nullptr;
}

FolderBrowser* FolderBrowser::Open(const std::string& start, std::function<void(const std::string&)> chosen) {
    // While a browser is open, a second call changes nothing in it: the new start folder and
    // callback are dropped.
    if (FolderBrowser* open = Current()) return open;
    using namespace panel;
    engine::Transform* card = Overlay("FolderBrowser", kSortingOrder, kCard);
    auto* self = Root(card)->AddComponent<FolderBrowser>();
    auto* back = Root(card)->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [self] { self->Cancel(); };
    self->_chosen = std::move(chosen);
    self->_card = card;
    const float top = kCard.y / 2.0f;
    Label("FolderTitle", card, "Choose your music folder", 50, {kInner, 80.0f}, {0.0f, top - 90.0f});
    self->_path = Label("FolderPath", card, "", 34, {kInner, 50.0f}, {0.0f, top - 160.0f},
                        engine::TextAnchor::MiddleLeft, colors::kQuietText);
    self->_path->ellipsis = true;
    self->upButton = TextButton("FolderUp", card, "↑ Up", {kInner, kRow.y}, {0.0f, top - 250.0f}, colors::kControl,
                                colors::kText, [self] { self->Up(); });
    self->upButton->gameObject()->AddComponent<engine::LayoutName>()->name = "Folder up";
    // The pages' controls and the two answers at the card's foot.
    const float bottom = -kCard.y / 2.0f;
    self->_previous =
        TextButton("FolderPrevious", card, "◀", {140.0f, 90.0f}, {-kInner / 2.0f + 70.0f, bottom + 240.0f},
                   colors::kControl, colors::kText, [self] { self->Page(-1); });
    self->_previous->gameObject()->AddComponent<engine::LayoutName>()->name = "Previous folders";
    self->_next = TextButton("FolderNext", card, "▶", {140.0f, 90.0f}, {kInner / 2.0f - 70.0f, bottom + 240.0f},
                             colors::kControl, colors::kText, [self] { self->Page(1); });
    self->_next->gameObject()->AddComponent<engine::LayoutName>()->name = "Next folders";
    self->_pageText = Label("FolderPage", card, "", 34, {kInner - 320.0f, 90.0f}, {0.0f, bottom + 240.0f},
                            engine::TextAnchor::MiddleCenter, colors::kQuietText);
    const glm::vec2 answer{(kInner - 30.0f) / 2.0f, 110.0f};
    self->cancelButton =
        TextButton("FolderCancel", card, "Cancel", answer, {-(answer.x + 30.0f) / 2.0f, bottom + 100.0f},
                   colors::kControl, colors::kText, [self] { self->Cancel(); });
    self->useButton =
        TextButton("FolderUse", card, "Use this folder", answer, {(answer.x + 30.0f) / 2.0f, bottom + 100.0f},
                   colors::kAccent, colors::kOnAccent, [self] { self->Use(); });
    // This has to come last: Show writes to the path and page labels and to the Up and paging
    // buttons, which must all exist by then.
    self->Enter(ExistingFolder(start));
    return self;
}

void FolderBrowser::Enter(const std::string& folder) {
    _folder = folder;
    // The argument may be the string held inside a row's click handler, so it is used up before
    // Show destroys the rows.
    _subfolders = Subfolders(folder);
    _page = 0;
    Show();
}

void FolderBrowser::Up() {
    fs::path p(_folder);
    if (p.has_parent_path() && p.parent_path() != p) Enter(p.parent_path().string());
}

void FolderBrowser::Page(int delta) {
    // Rounds up, with at least one page: 17 subfolders give (17 + 7) / 8 = 3 pages, and an empty
    // folder still gives 1.
    const int pages = std::max<int>(1, static_cast<int>((_subfolders.size() + PageSize - 1) / PageSize));
    const int next = std::clamp(_page + delta, 0, pages - 1);
    if (next == _page) return;
    _page = next;
    Show();
}

void FolderBrowser::Use() {
    if (_closed) return;
    // Both copies are taken before Cancel destroys this component. The callback runs after
    // closing, so it can open a new browser, which Current would otherwise refuse.
    std::string folder = _folder;
    auto chosen = _chosen;
    Cancel();
    if (chosen) chosen(folder);
}

void FolderBrowser::Cancel() {
    if (_closed) return;
    _closed = true;
    engine::Destroy(gameObject());
}

void FolderBrowser::Show() {
    using namespace panel;
    if (_rows) engine::Destroy(_rows->gameObject());
    // These pointers belong to the rows just destroyed, so they must go with them.
    _buttons.clear();
    _path->text = _folder;
    // The first row is centred at 740 - 250 - 96 - 16 = 378 and the rows step down by 112, so the
    // eighth ends at -454, one unit above the paging buttons at -455. A larger PageSize or row
    // needs a taller card.
    const float top = kCard.y / 2.0f - 250.0f - kRow.y - kRowGap;
    _rows = Element("FolderRows", _card, {kInner, 0.0f}, {0.0f, 0.0f})->transform();
    const size_t from = static_cast<size_t>(_page) * PageSize;
    for (size_t i = from; i < std::min(_subfolders.size(), from + PageSize); ++i) {
        const float y = top - static_cast<float>(i - from) * (kRow.y + kRowGap);
        const std::string path = (fs::path(_folder) / _subfolders[i]).string();
        engine::Button* button = TextButton("Folder " + _subfolders[i], _rows, _subfolders[i], kRow, {0.0f, y},
                                            colors::kControl, colors::kText, [this, path] { Enter(path); });
        if (auto* label = button->gameObject()->GetComponentInChildren<engine::Text>()) label->ellipsis = true;
        _buttons.push_back(button);
    }
    const int pages = std::max<int>(1, static_cast<int>((_subfolders.size() + PageSize - 1) / PageSize));
    _pageText->text =
        _subfolders.empty() ? "No folders here" : "Page " + std::to_string(_page + 1) + " of " + std::to_string(pages);
    _previous->gameObject()->SetActive(_page > 0);
    _next->gameObject()->SetActive(_page + 1 < pages);
    fs::path p(_folder);
    upButton->gameObject()->SetActive(p.has_parent_path() && p.parent_path() != p);
}

}  // namespace ui
