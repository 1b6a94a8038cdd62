#pragma once
#include <string>

#include "engine/Component.h"

namespace engine {

/// Names an element in the layout trace (see UiLayoutTrace): a button by its role where its
/// caption does not say it (a "+" or a switch), or an element that is not a button but that
/// the layout must show, such as the banner.
class LayoutName : public Component {
public:
    std::string name;
};

}  // namespace engine
