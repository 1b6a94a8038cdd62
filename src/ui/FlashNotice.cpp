/*
 * Builds a note about flashing lights and, through ShowOnce, limits it to one automatic appearance
 * by a flag in the preferences. Show ignores that flag and builds a new note on each call. OK,
 * Settings and the back key share one closing function.
 */
#include "ui/FlashNotice.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"
#include "ui/SettingsPanel.h"

namespace ui {

namespace {
constexpr glm::vec2 kCard{900.0f, 640.0f};
// Two buttons 370 wide, centred at -195 and 195, fill this width with a gap of 20 between them.
constexpr float kInner = 760.0f;

// Marks the note's root so that Current can find it.
class FlashNoticeRoot : public engine::Component {};
}  // namespace

engine::GameObject* FlashNotice::Current() {
    auto* root = engine::World::Get().FindObjectOfType<FlashNoticeRoot>();
    return root ? root->gameObject() : nullptr;
}

engine::GameObject* FlashNotice::ShowOnce() {
    if (engine::Prefs::GetInt(kShownKey, 0) != 0) return nullptr;
    // Saved before the note appears, so it counts as shown even if the game ends while it is open.
    engine::Prefs::SetInt(kShownKey, 1);
    engine::Prefs::Save();
    return Show();
}

engine::GameObject* FlashNotice::Show() {
    using namespace panel;
    engine::Transform* card = Overlay("FlashNotice", kSortingOrder, kCard);
    engine::GameObject* root = Root(card);
    root->AddComponent<FlashNoticeRoot>();
    Label("Title", card, "Flashing lights", 64, {kInner, 100.0f}, {0.0f, 220.0f});
    Label("Body", card,
          "The background flashes with the\n"
          "beat of the music. To make the\n"
          "flashes fewer and softer, turn on\n"
          "\"Reduce flashing\" in Settings.",
          44, {kInner, 240.0f}, {0.0f, 30.0f}, engine::TextAnchor::UpperLeft);
    // Captures the root by value, since the function runs long after Show has returned.
    auto close = [root] { engine::Destroy(root); };
    auto* back = root->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = close;
    // OK is built first: the first control has the focus, so Enter closes the note.
    TextButton("OK", card, "OK", {370.0f, 120.0f}, {195.0f, -210.0f}, colors::kAccent, colors::kOnAccent, close);
    TextButton("Settings", card, "Settings", {370.0f, 120.0f}, {-195.0f, -210.0f}, colors::kControl, colors::kText,
               [close] {
                   // The note goes first, so it does not stay behind with the settings panel.
                   close();
                   SettingsPanel::Open();
               });
    return root;
}

}  // namespace ui
