/*
 * Builds a question card sized to its text and wires two buttons and the back key to one answer
 * routine. Show measures the text first, since the card needs its height, then places the parts
 * downwards from the top edge with a running y. A marker component on the root carries the
 * question's name, by which Current finds it again.
 */
#include "ui/QuestionPanel.h"

#include <memory>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/BackClosable.h"
#include "ui/PanelWidgets.h"

namespace ui {

namespace QuestionPanel {
namespace {
constexpr float kWidth = 900.0f;
constexpr float kInner = 760.0f;
constexpr glm::vec2 kButton{370.0f, 120.0f};
constexpr int kBodySize = 40;

// Names the question's root so that Current finds it.
class QuestionRoot : public engine::Component {
public:
    std::string name;
};
}  // namespace

engine::GameObject* Show(Question question) {
    using namespace panel;
    // Counts explicit line breaks; a long line without one still counts as a single line.
    int lines = 1;
    for (char c : question.body) lines += c == '\n' ? 1 : 0;
    const float bodyHeight = question.body.empty() ? 0.0f : static_cast<float>(lines) * kBodySize * 1.3f;
    const float detailHeight = question.detail.empty() ? 0.0f : kBodySize * 1.6f;
    const float height = 70.0f + 100.0f + 40.0f + bodyHeight + detailHeight + 60.0f + kButton.y + 70.0f;
    engine::Transform* card = Overlay(question.name, kSortingOrder, {kWidth, height});
    engine::GameObject* root = Root(card);
    root->AddComponent<QuestionRoot>()->name = question.name;
    float y = height / 2.0f - 70.0f;
    Label("Title", card, question.title, 60, {kInner, 100.0f}, {0.0f, y - 50.0f});
    y -= 100.0f + 40.0f;
    if (!question.body.empty()) {
        Label("Body", card, question.body, kBodySize, {kInner, bodyHeight}, {0.0f, y - bodyHeight / 2.0f},
              engine::TextAnchor::UpperLeft, colors::kQuietText);
        y -= bodyHeight;
    }
    if (!question.detail.empty()) {
        engine::Text* detail = Label("Detail", card, question.detail, kBodySize, {kInner, detailHeight},
                                     {0.0f, y - detailHeight / 2.0f}, engine::TextAnchor::MiddleLeft);
        detail->ellipsis = true;
        y -= detailHeight;
    }
    // Moves y to the buttons' centre, which leaves the 70 units of margin below them.
    y -= 60.0f + kButton.y / 2.0f;
    // Each answer removes the panel first: the answer may open another panel or quit.
    auto shared = std::make_shared<Question>(std::move(question));
    engine::Handle<engine::GameObject> self(root);
    // The buttons and the back key hold copies of this closure, and the copies share one Question.
    // If the panel is already gone, the handle is empty and just the callback runs.
    auto answer = [shared, self](bool yes) {
        if (engine::GameObject* r = self.get()) engine::Destroy(r);
        const auto& run = yes ? shared->onYes : shared->onNo;
        if (run) run();
    };
    // Yes is built first: the first control in drawing order has the focus.
    TextButton("Yes", card, shared->yes, kButton, {kButton.x / 2.0f + 10.0f, y}, colors::kAccent, colors::kOnAccent,
               [answer] { answer(true); });
    TextButton("No", card, shared->no, kButton, {-kButton.x / 2.0f - 10.0f, y}, colors::kControl, colors::kText,
               [answer] { answer(false); });
    auto* back = root->AddComponent<BackClosable>();
    back->order = kSortingOrder;
    back->close = [answer] { answer(false); };
    return root;
}

engine::GameObject* Current(const std::string& name) {
    // A question whose object is inactive is passed over, as if it were not shown.
    for (QuestionRoot* q : engine::World::Get().FindObjectsOfType<QuestionRoot>())
        if (q->name == name && q->gameObject()->activeInHierarchy()) return q->gameObject();
    return nullptr;
}

}  // namespace QuestionPanel

}  // namespace ui
