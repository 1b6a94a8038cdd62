#pragma once
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace ui {

/// A yes-or-no question in the game's pale panel look: a title, a few lines of text and two
/// buttons, the one that says yes first (it has the focus, so Enter answers yes), the one that
/// says no beside it. The back key answers no. The panel removes itself before it runs the
/// answer.
namespace QuestionPanel {
/// Drawing order of the question's canvas (above Settings).
inline constexpr int kSortingOrder = 110;

struct Question {
    std::string name;
    std::string title;
    std::string body;
    /// One more line under the body (a folder, say), cut short with "…" when too long.
    std::string detail;
    std::string yes;
    std::string no;
    std::function<void()> onYes;
    std::function<void()> onNo;
};

/// Shows the question; returns its canvas object.
engine::GameObject* Show(Question question);
/// The question shown now under that name, or nullptr.
engine::GameObject* Current(const std::string& name);
}  // namespace QuestionPanel

}  // namespace ui
