#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "base/TypeName.h"

// Stand-ins for classes of the layers and of other namespaces.
namespace libraryui {
struct Entry {};
template <class T>
struct Pool {};
}  // namespace libraryui
namespace ui {
struct Card {};
}  // namespace ui
namespace Quorvel::Mivu {
struct Kit {};
}  // namespace Quorvel::Mivu
namespace engine {
struct Part {};
}  // namespace engine
struct Plain {};

// Messages name a layer's class as if the layer had no namespace; every other namespace stays.
TEST(TypeName, DropsOnlyTheLayersNamespaces) {
    const struct {
        const std::type_info& type;
        const char* shown;
    } cases[] = {
        {typeid(libraryui::Entry), "Entry"},
        {typeid(ui::Card), "Card"},
        {typeid(libraryui::Pool<ui::Card>), "Pool<Card>"},
        {typeid(Quorvel::Mivu::Kit), "Quorvel::Mivu::Kit"},
        {typeid(engine::Part), "engine::Part"},
        {typeid(Plain), "Plain"},
        {typeid(std::out_of_range), "std::out_of_range"},
        {typeid(int), "int"},
    };
    for (const auto& c : cases) EXPECT_EQ(base::ReadableTypeName(c.type), c.shown);
}
