/*
 * Small components that keep the library screen's controls, status texts and back key up to date,
 * mostly by polling state in Update. The two text components find their screen by walking up the
 * hierarchy and read its song list, so an empty list means the library is not shown yet. Rescans
 * run as a coroutine that reconciles a fresh folder scan with the Blackboard's records, then saves
 * the merged list and raises Loaded. A request made elsewhere waits in a static flag until a
 * listing screen picks it up.
 */
#include "libraryui/LibraryScreenParts.h"

#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tasks.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/PointerInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "library/Blackboard.h"
#include "library/Factory.h"
#include "library/MetadataDAL.h"
#include "library/PermissionManager.h"
#include "library/SongsScanner.h"
#include "libraryui/SelectMusicUIManager.h"
#include "libraryui/SongSearchUI.h"
#include "ui/BackClosable.h"
#include "ui/QuestionPanel.h"

using namespace library;
using namespace ui;

namespace libraryui {

namespace {
// Starts at the component's own object and returns the nearest screen on the way to the root, or
// null, which callers must handle.
SelectMusicUIManager* ScreenAbove(const engine::Component& c) {
    for (engine::Transform* t = c.transform(); t; t = t->parent())
        if (auto* screen = t->gameObject()->GetComponent<SelectMusicUIManager>()) return screen;
    return nullptr;
}

bool& RescanRequested() {
    static bool requested = false;
    // The hook is added on the first call only; Update calls this repeatedly and would otherwise
    // pile up hooks.
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // A request belongs to the world it was made in.
        engine::World::Get().AddClearHook([] { requested = false; });
    }
    return requested;
}

// A slot whose path is null or empty counts as not read yet.
bool Filled(const Metadata& m) {
    return m.SongPath && !m.SongPath->empty();
}

// Only a count of 1 stays singular: 1 gives "1 song", 0 gives "0 songs".
std::string Songs(size_t n, const char* what) {
    return std::to_string(n) + (n == 1 ? std::string(" ") + what : std::string(" ") + what + "s");
}
}  // namespace

void InteractableTint::Start() {
    // The original opacities are the base for every later frame, so dimming never compounds; a
    // colour alpha changed after Start is overwritten.
    if (image) _imageAlpha = image->color.a;
    if (label) _labelAlpha = label->color.a;
}

void InteractableTint::LateUpdate() {
    const auto* button = GetComponent<engine::Button>();
    // Without a Button the factor is 1. With the default 0.35, a plate of alpha 0.8 shows at 0.28
    // while its button is off.
    float k = !button || button->IsInteractable() ? 1.0f : dimmed;
    if (image) image->color.a = _imageAlpha * k;
    if (label) label->color.a = _labelAlpha * k;
}

void LoadingSpinner::Update() {
    glm::vec3 euler = transform()->localEulerAngles();
    // Decreasing z turns clockwise; 0.9 turns per second is 324 degrees per second. Unscaled time
    // keeps the ring turning when the game's time scale is 0.
    euler.z -= 360.0f * turnsPerSecond * engine::Time::unscaledDeltaTime();
    transform()->SetLocalEulerAngles(euler);
}

void LibraryBackKey::Update() {
    if (!engine::PointerInput::KeyPressed(engine::NavKey::Back)) return;
    // The topmost panel (Settings, the flashing note) closes first, then a search empties; the
    // next press quits.
    if (BackClosable::CloseTopmost()) return;
    if (auto* search = gameObject()->GetComponentInChildren<SongSearchField>(); search && search->HasQuery()) {
        search->Clear();
        return;
    }
    AskToQuit();
}

void LibraryBackKey::AskToQuit() {
    // A question already on show is left alone, so a second call does not stack another panel.
    if (QuestionPanel::Current(QuitQuestion)) return;
    QuestionPanel::Show(
        {QuitQuestion, "Quit Kestrune?", "", "", "Quit", "Cancel", [] { engine::Application::Quit(); }, {}});
}

std::string LoadingProgressUI::Describe(int filled, int n, bool listing) {
    // Listing is tested first because a loaded library also has filled slots and would otherwise
    // read as tag progress.
    if (listing) return "Loading…";
    if (n <= 0) return "Scanning…";
    return "Reading tags " + std::to_string(filled) + " / " + std::to_string(n);
}

void LoadingProgressUI::Update() {
    auto* text = GetComponent<engine::Text>();
    if (!text) return;
    const SelectMusicUIManager* screen = ScreenAbove(*this);
    std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
    int filled = 0;
    int n = 0;
    if (board && board->Metadatas) {
        // While the refresh reads tags the library is a row of slots filled from the front.
        const auto& slots = *board->Metadatas;
        n = static_cast<int>(slots.size());
        // Searches from the back for the last filled slot, so gaps before it count as done: slots
        // 0, 1 and 3 filled out of 5 give "Reading tags 4 / 5".
        for (int i = n - 1; i >= 0; --i)
            if (Filled(slots[static_cast<size_t>(i)])) {
                filled = i + 1;
                break;
            }
    }
    std::string now = Describe(filled, n, screen && !screen->songs().empty());
    // Traced only when the text changes, not every frame; the comparison must come before the move
    // below.
    if (now != text->text) engine::Trace::Record("library", "progress", nlohmann::json::array({now}));
    text->text = std::move(now);
}

void LibraryRescanUI::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([this] {
            if (!_running) StartCoroutine("Rescan", Rescan());
        });
}

void LibraryRescanUI::RequestRescan() {
    RescanRequested() = true;
}

std::string LibraryRescanUI::ResultText(int added, int removed) {
    return std::to_string(added) + " added, " + std::to_string(removed) + " removed";
}

void LibraryRescanUI::Update() {
    const SelectMusicUIManager* screen = ScreenAbove(*this);
    bool listing = screen && !screen->songs().empty();
    if (RescanRequested() && listing && !_running) {
        // Cleared before the coroutine starts, so one request leads to one rescan. A request made
        // during a rescan stays set and starts another afterwards.
        RescanRequested() = false;
        StartCoroutine("Rescan", Rescan());
    }
    // Only a loaded library is rescanned, so the first refresh keeps its slots to itself.
    if (auto* button = GetComponent<engine::Button>()) button->interactable = listing && !_running;
    if (!status) return;
    // The first match wins: running progress, then a recent result, then the search count, then
    // the total. A search showing 2 of 3 therefore appears only once the result has expired.
    if (_running)
        status->text = _progress;
    else if (!_result.empty() && engine::Time::realtimeSinceStartup() < _resultUntil)
        status->text = _result;
    else if (listing && !screen->query().empty())
        status->text = std::to_string(screen->shownCount()) + " of " + Songs(screen->songs().size(), "song");
    else if (listing)
        status->text = Songs(screen->songs().size(), "song");
    else
        status->text = "";
}

engine::Routine LibraryRescanUI::Rescan() {
    _running = true;
    _progress = "Scanning…";
    engine::Trace::Record("library", "rescan", nlohmann::json::array());
    auto* permissions = engine::World::Get().FindObjectOfType<PermissionManager>();
    // A missing PermissionManager counts as permission not granted.
    bool granted = permissions && permissions->StorageReadPermissionGranted();
    std::vector<std::string> paths;
    try {
        // Awaited as a named task: no temporaries live across the suspension.
        engine::Task<std::vector<std::string>> scan = SongsScanner::ScanForAudioFilesAsync(granted);
        paths = co_await scan;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Rescan: ") + e.what());
        // A failed scan leaves the library as it was; resetting the flag lets the button work
        // again.
        _running = false;
        co_return;
    }
    std::shared_ptr<Blackboard> board = Blackboard::GetInstance();
    // What the folder holds now, each path once: known songs stay where they are, those gone
    // from it leave (the default song's copy always stays), and new ones follow.
    std::unordered_set<std::string> found;
    std::vector<std::string> scanned;
    for (const std::string& p : paths)
        if (found.insert(p).second) scanned.push_back(p);
    std::vector<Metadata> kept;
    std::unordered_set<std::string> known;
    size_t dropped = 0;
    if (board->Metadatas)
        for (const Metadata& m : *board->Metadatas) {
            // Slots without a path and repeats of a path are left out, and neither counts as
            // removed.
            if (!m.SongPath || !known.insert(*m.SongPath).second) continue;
            if (found.count(*m.SongPath) || *m.SongPath == SongsScanner::DefaultSongPath())
                kept.push_back(m);
            else
                ++dropped;
        }
    std::vector<std::string> fresh;
    for (const std::string& p : scanned)
        if (!known.count(p)) fresh.push_back(p);
    // Several songs at once; the new ones follow in the scan's order. What lands is kept apart
    // from this routine, which ends early when the screen goes.
    struct Made {
        // Indexed like fresh, so the order holds whichever song finishes first; an entry stays
        // empty if no record arrives.
        std::vector<std::optional<Metadata>> records;
        size_t landed = 0;
    };
    auto made = std::make_shared<Made>();
    made->records.resize(fresh.size());
    const size_t total = fresh.size();
    if (total > 0) _progress = "Reading tags 0 / " + std::to_string(total);
    engine::Task<void> records = Factory::CreateMetadatas(
        fresh, [made, total, ui = engine::Handle<LibraryRescanUI>(this)](size_t i, Metadata&& m) {
            // Stored before the handle is checked, since made is shared and outlives this
            // component. Returning false reports that the component is gone.
            made->records[i] = std::move(m);
            LibraryRescanUI* self = ui.get();
            if (!self) return false;
            // Counts arrivals rather than using i, as songs may finish out of order: the third of
            // 5 to land shows "Reading tags 3 / 5".
            self->_progress = "Reading tags " + std::to_string(++made->landed) + " / " + std::to_string(total);
            return true;
        });
    co_await records;
    std::vector<Metadata> added;
    // Corrupted or absent records are neither added nor counted, and as their paths stay out of
    // the list, a later rescan tries them again.
    for (std::optional<Metadata>& m : made->records)
        if (m && !m->Corrupted()) added.push_back(std::move(*m));
    _running = false;
    engine::Trace::Record("library", "rescanned",
                          nlohmann::json::array({static_cast<int>(added.size()), static_cast<int>(dropped)}));
    // What changed stays on the status line a while.
    _result = ResultText(static_cast<int>(added.size()), static_cast<int>(dropped));
    _resultUntil = engine::Time::realtimeSinceStartup() + ResultSeconds;
    Blackboard::NoteLibraryFolder(granted);
    // Songs of a library saved before titles were kept get theirs too.
    board->FillMissingTitles();
    // With nothing added or removed, the list is neither saved nor announced through Loaded.
    if (added.empty() && dropped == 0) co_return;
    // The library is saved and shown as after a refresh.
    kept.insert(kept.end(), added.begin(), added.end());
    // Replaced before Loaded is raised, so listeners reading the Blackboard find the merged list.
    board->Metadatas = kept;
    MetadataDAL::SaveMetadatas(kept);
    board->Loaded.Raise();
}

}  // namespace libraryui
