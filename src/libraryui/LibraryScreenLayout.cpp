#include "libraryui/LibraryScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutName.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "libraryui/LibraryScreenParts.h"
#include "libraryui/LibraryScreenShape.h"
#include "libraryui/LoadingPanelUI.h"
#include "libraryui/PlayBtnUI.h"
#include "libraryui/SelectMusicUIManager.h"
#include "libraryui/SongDetailPanel.h"
#include "libraryui/SongListKeys.h"
#include "libraryui/SongListLayout.h"
#include "libraryui/SongSearchUI.h"
#include "libraryui/SongUI.h"
#include "ui/SettingsPanel.h"

namespace libraryui {

namespace LibraryScreenLayout {
namespace {
using namespace engine;

// The screen's colours: a dark blue-grey ground, lighter cards, one teal accent.
constexpr glm::vec4 kBackground{0.067f, 0.075f, 0.118f, 1.0f};
constexpr glm::vec4 kHeader{0.094f, 0.106f, 0.165f, 1.0f};
constexpr glm::vec4 kEntry{0.125f, 0.141f, 0.220f, 1.0f};
constexpr glm::vec4 kEntrySelected{0.118f, 0.420f, 0.400f, 1.0f};
constexpr glm::vec4 kAccent{0.153f, 0.741f, 0.600f, 1.0f};
constexpr glm::vec4 kText{0.95f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kTextDim{0.62f, 0.67f, 0.78f, 1.0f};
constexpr glm::vec4 kButton{0.165f, 0.184f, 0.282f, 1.0f};

constexpr float kHeaderHeight = 240.0f;
// The header's lower band: the search field and the order control; the title row is the rest.
constexpr float kSearchBand = 96.0f;
// Space between the header's controls, and between the last one and the header's right edge.
constexpr float kHeaderGap = 24.0f;
constexpr float kHeaderInset = 44.0f;
constexpr glm::vec2 kHeaderButton{250.0f, 84.0f};
constexpr float kPlayBarHeight = 230.0f;
constexpr float kCoverSize = 132.0f;
// Room at an entry's right for the song's best ("Best 1234").
constexpr float kEntryBestWidth = 170.0f;

struct Edges {
    glm::vec2 anchorMin;
    glm::vec2 anchorMax;
    glm::vec2 pivot;
    glm::vec2 sizeDelta;
    glm::vec2 position{0.0f};
};

RectTransform* Element(const std::string& name, Transform* parent, const Edges& e, bool active = true) {
    auto* go = GameObject::Create(name, parent, active);
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin(e.anchorMin);
    rt->SetAnchorMax(e.anchorMax);
    rt->SetPivot(e.pivot);
    rt->SetSizeDelta(e.sizeDelta);
    rt->SetAnchoredPosition(e.position);
    return rt;
}

Image* Panel(const std::string& name, Transform* parent, const Edges& e, const glm::vec4& color) {
    auto* image = Element(name, parent, e)->gameObject()->AddComponent<Image>();
    image->color = color;
    return image;
}

Text* Label(const std::string& name, Transform* parent, const Edges& e, const std::string& text, int size,
            const glm::vec4& color, TextAnchor alignment) {
    auto* label = Element(name, parent, e)->gameObject()->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    return label;
}

Edges Stretch() {
    return {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}};
}

// A button: its coloured plate, a centred label and the tint that dims it while switched off.
GameObject* ButtonWith(const std::string& name, Transform* parent, const Edges& e, const std::string& text, int size,
                       const glm::vec4& plate, const glm::vec4& ink) {
    Image* image = Panel(name, parent, e, plate);
    GameObject* go = image->gameObject();
    go->AddComponent<Button>();
    Text* label = Label("Label", go->transform(), Stretch(), text, size, ink, TextAnchor::MiddleCenter);
    auto* tint = go->AddComponent<InteractableTint>();
    tint->image = image;
    tint->label = label;
    return go;
}

// The lower band: the search field (with its clear button) and the order control.
void BuildSearchBand(Transform* h, LibraryScreen& out) {
    constexpr float kSortWidth = 250.0f;
    Image* field =
        Panel("SearchField", h, {{0, 0}, {1, 0}, {0, 0}, {-(44 + 44 + 24 + kSortWidth), 80}, {44, 14}}, kButton);
    field->gameObject()->AddComponent<Button>();
    Text* query = Label("Query", field->transform(), {{0, 0}, {1, 1}, {0, 0.5f}, {-(28 + 100), 0}, {28, 0}},
                        SongSearchField::Hint, 38, kText, TextAnchor::MiddleLeft);
    query->ellipsis = true;
    GameObject* clear = ButtonWith("ClearSearch", field->transform(), {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {80, 80}}, "×",
                                   52, kButton, kTextDim);
    // Named for the layout trace: their captions are the typed text and a sign.
    field->gameObject()->AddComponent<LayoutName>()->name = "Search";
    clear->AddComponent<LayoutName>()->name = "Clear search";
    out.search = field->gameObject()->AddComponent<SongSearchField>();
    out.search->text = query;
    out.search->clearButton = clear;
    clear->SetActive(false);
    out.sort = ButtonWith("Sort", h, {{1, 0}, {1, 0}, {1, 0}, {kSortWidth, 80}, {-44, 14}},
                          SongSortButton::LabelFor(SongSort::Name), 38, kButton, kText);
    auto* sort = out.sort->AddComponent<SongSortButton>();
    sort->label = out.sort->GetComponentInChildren<Text>(true);
}

void BuildHeader(Transform* root, LibraryScreen& out) {
    Image* header = Panel("Header", root, {{0, 1}, {1, 1}, {0.5f, 1}, {0, kHeaderHeight}}, kHeader);
    Transform* h = header->transform();
    out.header = h;
    out.nextHeaderControl = -kHeaderInset;
    // The title row is pinned to the header's top, so a taller header adds room below it; the
    // search band lies at the header's bottom.
    auto* row = Element("TitleRow", h, {{0, 1}, {1, 1}, {0.5f, 1}, {0, kHeaderHeight - kSearchBand}});
    Transform* r = row->transform();
    Label("Title", r, {{0, 0}, {1, 1}, {0, 0.5f}, {-620, -50}, {56, 22}}, "Songs", 60, kText, TextAnchor::MiddleLeft);
    out.status =
        Label("Status", r, {{0, 0}, {1, 0}, {0, 0}, {-620, 44}, {58, 4}}, "", 30, kTextDim, TextAnchor::MiddleLeft);
    // A thin accent line under the header.
    Panel("Rule", h, {{0, 0}, {1, 0}, {0.5f, 1}, {0, 4}}, glm::vec4(kAccent.x, kAccent.y, kAccent.z, 0.5f));
    out.rescan = AddHeaderButton(out, "Rescan", "Rescan");
    auto* rescan = out.rescan->AddComponent<LibraryRescanUI>();
    rescan->status = out.status;
    // The player's settings, left of Rescan.
    out.settings = AddHeaderButton(out, "Settings", "Settings");
    out.settings->GetComponent<Button>()->onClick.AddListener([] { ui::SettingsPanel::Open(); });
    BuildSearchBand(h, out);
}

void BuildList(Transform* root, LibraryScreen& out) {
    // Placed by the screen's shape: between the header and the Play bar, or at the left of a
    // wide window.
    auto* view = Element("SongList", root, Stretch());
    out.listView = view;
    // The list's ground catches drags that start between entries.
    view->gameObject()->AddComponent<Image>()->color = kBackground;
    view->gameObject()->AddComponent<RectMask2D>();
    auto* content = Element("Content", view->transform(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}});
    auto* layout = content->gameObject()->AddComponent<SongListLayout>();
    layout->padding = {32, 32, 24, 24};
    layout->spacing = EntrySpacing;
    layout->rowHeight = EntryHeight;
    out.scroll = view->gameObject()->AddComponent<ScrollRect>();
    out.scroll->content = content;
    out.scroll->scrollSensitivity = EntryHeight;
    out.scroll->keyStep = EntryHeight + EntrySpacing;
    out.list = content->transform();
}

void BuildPlayBar(Transform* root, LibraryScreen& out) {
    Image* bar = Panel("PlayBar", root, {{0, 0}, {1, 0}, {0.5f, 0}, {0, kPlayBarHeight}, {0, BannerHeight}}, kHeader);
    out.playBar = bar->GetComponent<RectTransform>();
    GameObject* play =
        ButtonWith("PlayButton", bar->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {620, 140}}, "Play", 64,
                   kAccent, glm::vec4(0.03f, 0.09f, 0.08f, 1.0f));
    out.play = play->AddComponent<PlayBtnUI>();
}

std::shared_ptr<Texture> RecordTexture(int n = 96);

// The selected song's panel of a wide window: the large cover at the top, then the title,
// artist, album and best above the Play button's slot at the foot.
void BuildDetailPanel(Transform* root, LibraryScreen& out) {
    Image* panel = Panel("SongDetail", root, Stretch(), kHeader);
    Transform* p = panel->transform();
    auto* detail = panel->gameObject()->AddComponent<SongDetailPanel>();
    constexpr float pad = 48.0f;
    auto* cover = Element("DetailCover", p, {{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {600, 600}, {0, -pad}})
                      ->gameObject()
                      ->AddComponent<Image>();
    // The record drawn large enough for the panel's cover.
    static std::shared_ptr<Texture> large = RecordTexture(384);
    cover->texture = large;
    cover->raycastTarget = false;
    detail->cover = cover;
    auto line = [&](const std::string& name, float bottom, float height, int size, const glm::vec4& color) {
        Text* text = Label(name, p, {{0, 0}, {1, 0}, {0.5f, 0}, {-2 * pad, height}, {0, bottom}}, "", size, color,
                           TextAnchor::MiddleLeft);
        text->ellipsis = true;
        return text;
    };
    const float slot = 140.0f;
    detail->best = line("DetailBest", pad + slot + 28, 46, 38, kAccent);
    detail->album = line("DetailAlbum", pad + slot + 84, 46, 36, kTextDim);
    detail->artist = line("DetailArtist", pad + slot + 136, 52, 42, kText);
    detail->title = line("DetailTitle", pad + slot + 196, 72, 58, kText);
    detail->padding = pad;
    detail->belowCover = pad + slot + 196 + 72 + 40;
    out.detail = panel->GetComponent<RectTransform>();
    out.detailPlaySlot = Element("DetailPlay", p, {{0, 0}, {1, 0}, {0.5f, 0}, {-2 * pad, slot}, {0, pad}});
    panel->gameObject()->SetActive(false);
}

// A square texture whose pixel at distance r from the centre (1 at the edge's middle) is
// shade(r), a colour with its opacity.
template <class Shade>
std::shared_ptr<Texture> RadialTexture(int n, const std::string& name, Shade shade) {
    std::vector<std::uint8_t> px(static_cast<size_t>(n * n * 4), 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(n) - 0.5f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(n) - 0.5f;
            glm::vec4 c = glm::clamp(shade(std::sqrt(dx * dx + dy * dy) * 2.0f), 0.0f, 1.0f);
            std::uint8_t* p = &px[static_cast<size_t>(y * n + x) * 4];
            for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(c[k] * 255.0f);
        }
    return std::make_shared<Texture>(n, n, std::move(px), name);
}

// A white ring, tinted by the image that shows it: 0.72 to 0.96 of the radius, softly edged.
std::shared_ptr<Texture> RingTexture() {
    constexpr int n = 64;
    return RadialTexture(n, "Ring", [](float r) {
        float a = std::min(r - 0.72f, 0.96f - r) / (2.0f / n) + 0.5f;
        return glm::vec4(1.0f, 1.0f, 1.0f, a);
    });
}

// A record: a dark disc with faint grooves and a coloured label, softly edged; `n` pixels across.
std::shared_ptr<Texture> RecordTexture(int n) {
    return RadialTexture(n, "PlaceholderCover", [](float r) {
        if (r >= 0.97f) return glm::vec4(0.0f);
        if (r < 0.07f) return kBackground;
        if (r < 0.36f) return glm::vec4(glm::vec3(kAccent) * 0.85f, 1.0f);
        float groove = (r > 0.42f && std::fmod(r * 40.0f, 1.0f) < 0.35f) ? 0.05f : 0.0f;
        float a = r >= 0.93f ? (0.97f - r) / 0.04f : 1.0f;
        return glm::vec4(0.10f + groove, 0.11f + groove, 0.16f + groove, a);
    });
}

void BuildLoadingPanel(Transform* root, LibraryScreen& out) {
    // Built inactive: the screen opens it when there is something to wait for.
    auto* panelRect = Element("LoadingPanel", root, Stretch(), false);
    GameObject* panel = panelRect->gameObject();
    // Covers the whole screen and catches every touch while it is open.
    panel->AddComponent<Image>()->color = glm::vec4(kBackground.x, kBackground.y, kBackground.z, 0.96f);
    auto* spinnerImage =
        Element("Spinner", panel->transform(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 150}, {0, 110}})
            ->gameObject()
            ->AddComponent<Image>();
    spinnerImage->color = kAccent;
    spinnerImage->type = ImageType::Filled;
    spinnerImage->fillMethod = FillMethod::Radial360;
    spinnerImage->SetFillAmount(0.3f);
    spinnerImage->texture = RingTexture();
    spinnerImage->gameObject()->AddComponent<LoadingSpinner>();
    out.loadingText = Label("Progress", panel->transform(), {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-80, 80}, {0, -60}},
                            "Loading…", 48, kText, TextAnchor::MiddleCenter);
    out.loadingText->gameObject()->AddComponent<LoadingProgressUI>();
    out.loadingPanel = panel->AddComponent<LoadingPanelUI>();
}
}  // namespace

std::shared_ptr<Texture> PlaceholderCover() {
    // One texture serves every entry without a cover.
    static std::shared_ptr<Texture> shared = RecordTexture();
    return shared;
}

GameObject* BuildEntryTemplate() {
    auto* entry = GameObject::Create("SongEntry", nullptr, false);
    entry->SetBuilder([](GameObject& copy) {
        auto* rt = copy.AddComponent<RectTransform>();
        rt->SetSizeDelta({Width - 64.0f, EntryHeight});
        // The list's layout stretches it across the column.
        auto* background = copy.AddComponent<Image>();
        background->color = kEntry;
        Transform* t = copy.transform();
        auto* cover = Element("Cover", t, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {kCoverSize, kCoverSize}, {18, 0}})
                          ->gameObject()
                          ->AddComponent<Image>();
        cover->texture = PlaceholderCover();
        cover->raycastTarget = false;
        float textLeft = 18.0f + kCoverSize + 30.0f;
        auto* song = copy.AddComponent<SongUI>();
        song->_selectedColor = kEntrySelected;
        song->_coverImg = cover;
        // Long titles and detail lines end in "…" at the end of the text column, right of the
        // cover and left of the song's best (no object of its own: a list of thousands keeps
        // its entries small).
        const float columnWidth = -textLeft - 24.0f - kEntryBestWidth;
        song->_nameText = Label("Name", t, {{0, 0.5f}, {1, 0.5f}, {0, 0}, {columnWidth, 60}, {textLeft, 2}}, "", 44,
                                kText, TextAnchor::LowerLeft);
        song->_albumText = Label("Album", t, {{0, 0.5f}, {1, 0.5f}, {0, 1}, {columnWidth, 50}, {textLeft, -8}}, "", 34,
                                 kTextDim, TextAnchor::UpperLeft);
        song->_nameText->ellipsis = true;
        song->_albumText->ellipsis = true;
        song->_bestText = Label("Best", t, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {kEntryBestWidth, 50}, {-24, 0}}, "", 32,
                                kAccent, TextAnchor::MiddleRight);
    });
    return entry;
}

GameObject* AddHeaderButton(LibraryScreen& screen, const std::string& name, const std::string& caption, float width) {
    Transform* row = screen.header->Find("TitleRow");
    GameObject* button = ButtonWith(
        name, row, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {width, kHeaderButton.y}, {screen.nextHeaderControl, 0}}, caption,
        38, kButton, kText);
    screen.nextHeaderControl -= width + kHeaderGap;
    return button;
}

void SetHeaderHeight(LibraryScreen& screen, float height) {
    screen.shape->headerHeight = height;
    screen.shape->Apply(true);
}

LibraryScreen Build() {
    LibraryScreen out;
    out.canvas = GameObject::Create("LibraryCanvas");
    auto* canvas = out.canvas->AddComponent<Canvas>();
    canvas->referenceResolution = {Width, 1920.0f};
    // The whole reference fits any window; a wide one shows the screen as a centred column,
    // somewhat wider than the reference, over the ground that fills the rest.
    canvas->scaleMode = Canvas::ScaleMode::Expand;
    auto* ground = Element("Ground", out.canvas->transform(), Stretch());
    ground->gameObject()->AddComponent<Image>()->color = kBackground;

    // The screen is built inactive so that its components wake with every reference in place.
    auto* rootRect = Element("LibraryScreen", out.canvas->transform(), Stretch(), false);
    rootRect->SetMaxSize({MaxColumnWidth, 0.0f});
    GameObject* root = rootRect->gameObject();
    root->AddComponent<Image>()->color = kBackground;
    root->AddComponent<LibraryBackKey>();
    BuildList(root->transform(), out);
    BuildHeader(root->transform(), out);
    BuildPlayBar(root->transform(), out);
    BuildDetailPanel(root->transform(), out);
    BuildLoadingPanel(root->transform(), out);

    // The window's shape decides the scale and where the list, the Play bar or the selected
    // song's panel go; it is laid out once now and again whenever the window changes.
    out.shape = out.canvas->AddComponent<LibraryScreenShape>();
    out.shape->canvas = canvas;
    out.shape->column = rootRect;
    out.shape->header = out.header->gameObject()->GetComponent<RectTransform>();
    out.shape->listView = out.listView;
    out.shape->playBar = out.playBar;
    out.shape->playButton = out.play->GetComponent<RectTransform>();
    out.shape->detail = out.detail;
    out.shape->detailPlaySlot = out.detailPlaySlot;
    out.shape->listLayout = out.list->gameObject()->GetComponent<SongListLayout>();
    out.shape->scroll = out.scroll;
    out.shape->rowHeight = EntryHeight;
    out.shape->rowSpacing = EntrySpacing;
    out.shape->headerHeight = kHeaderHeight;
    out.shape->playBarHeight = kPlayBarHeight;
    out.shape->columnWidth = MaxColumnWidth;
    out.shape->Apply(true);

    out.entryTemplate = BuildEntryTemplate();
    out.screen = root->AddComponent<SelectMusicUIManager>();
    out.screen->SetTemplateObject(out.entryTemplate);
    out.screen->_listPanel = out.list;
    out.screen->_loadingPanel = out.loadingPanel;
    auto* keys = root->AddComponent<SongListKeys>();
    keys->screen = out.screen;
    keys->search = out.search;
    keys->play = out.play;
    root->SetActive(true);
    return out;
}

}  // namespace LibraryScreenLayout

}  // namespace libraryui
