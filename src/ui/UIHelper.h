#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Text;
}

namespace ui {

/// Base of the run's score and speed texts: the text element they write to.
class UIHelper : public engine::Component {
public:
    /// The text written to; when empty on waking, the text on the component's own object.
    engine::Handle<engine::Text> text;

    /// Switches the text's object on or off; nothing without a text.
    void ActivateText(bool activate);

    /// A number with one digit after a point, whatever the locale ("F1": 2.6 gives "2.6").
    static std::string FormatF1(float value);

protected:
    /// Fills `text` from the own object when it was left empty.
    void ResolveText();
    /// Writes the string when there is a text.
    void Write(const std::string& value);
};

}  // namespace ui
