#include <string>

#include "TestWorld.h"
#include "app/TunnelMenus.h"
#include "base/EventManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/PointerInput.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNode.h"
#include "ui/SpeedAddText.h"
#include "ui/StartKey.h"

using namespace engine;

namespace {
class RunKeysAndHudTest : public TestWorld {
protected:
    static Transform* Find(const std::string& name) {
        GameObject* go = World::Get().FindObject(name);
        return go ? go->transform() : nullptr;
    }
    bool Tapped() const {
        for (int i = 0; i < Input::touchCount(); ++i)
            if (Input::GetTouch(i).fingerId == ui::StartKey::TapFinger) return true;
        return false;
    }
};
}  // namespace

// Until the run starts, Enter or Space taps the middle of the screen (the start panel's "or
// press Enter or Space"); once it is on, they tap nothing (a tap would hop).
TEST_F(RunKeysAndHudTest, EnterAndSpaceTapToStartOnlyBeforeTheRun) {
    app::BuildTunnelMenus();
    Step();
    for (NavKey k : {NavKey::Enter, NavKey::Space}) {
        PointerInput::KeyDown(k);
        Step();
        Step();
        EXPECT_TRUE(Tapped()) << static_cast<int>(k);
        Step(3);
    }
    base::EventManager::DOPlayerStartEvent();
    Step();
    PointerInput::KeyDown(NavKey::Enter);
    Step();
    Step();
    EXPECT_FALSE(Tapped()) << "Enter tapped during the run";
}

// The speed change shows small under the speed value: at its largest it stays clear of the
// score at the top centre, at any window shape.
TEST_F(RunKeysAndHudTest, TheSpeedPopupStaysClearOfTheScore) {
    app::BuildTunnelMenus();
    for (glm::ivec2 size : {glm::ivec2(540, 960), glm::ivec2(1280, 720), glm::ivec2(2560, 1080)}) {
        SCOPED_TRACE(size.x);
        Screen::SetSize(size.x, size.y);
        Step();
        auto* popupText = World::Get().FindObjectOfType<ui::SpeedAddText>();
        ASSERT_NE(popupText, nullptr);
        ASSERT_NE(popupText->text.get(), nullptr);
        Transform* popup = popupText->text->transform();
        Transform* score = Find("ScoreHud");
        ASSERT_NE(score, nullptr);
        EXPECT_LT(popupText->peakScale, 1.5f);
        popup->SetLocalScale(glm::vec3(popupText->peakScale, popupText->peakScale, 1.0f));
        const UiRect shown = QuadBounds(UiNodes::Resolve(*popup).Corners());
        const UiRect scoreBox = QuadBounds(UiNodes::Resolve(*score).Corners());
        EXPECT_FALSE(Overlaps(shown, scoreBox)) << "the pop-up covers the score";
        EXPECT_LT(shown.max().x, static_cast<float>(size.x) * 0.5f) << "the pop-up is not at the left";
        popup->SetLocalScale(glm::vec3(1.0f));
    }
}
