#pragma once

namespace engine {

/// The layout pass: run at the end of every frame once a canvas exists.
namespace UiLayout {
/// Applies every active layout group and content-size fitter, deepest elements first, so that
/// an element is sized before its parent stacks it.
void Rebuild();
}  // namespace UiLayout

}  // namespace engine
