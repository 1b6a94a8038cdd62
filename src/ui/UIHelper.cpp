/*
 * Holds one text element for derived components to fill, write and switch; every use looks the
 * handle up again, so a missing text turns the call into a no-op.
 */
#include "ui/UIHelper.h"

#include <charconv>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace ui {

void UIHelper::ActivateText(bool activate) {
    if (engine::Text* t = text.get()) t->gameObject()->SetActive(activate);
}

std::string UIHelper::FormatF1(float value) {
    if (!std::isfinite(value)) return std::isnan(value) ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // The largest float has 39 digits before the point, so sign, point and decimal included, 42
    // characters are enough.
    char buffer[64];
    // to_chars never consults the locale, so the separator is always a point.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    if (ec != std::errc()) return "0.0";
    return std::string(buffer, end);
}

void UIHelper::ResolveText() {
    if (!text.get()) text = GetComponent<engine::Text>();
}

void UIHelper::Write(const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace ui
