#pragma once
#include "engine/Component.h"

namespace engine {

/// Clips what lies below it to its own rectangle: drawing is cut at the rectangle's edges and
/// pointer hits outside it are ignored. An element below it whose rectangle lies wholly outside
/// is skipped together with everything under it, so a long list costs only its visible entries
/// (the mask is meant for lists whose entries keep their content inside their rectangles).
class RectMask2D : public Component {};

}  // namespace engine
