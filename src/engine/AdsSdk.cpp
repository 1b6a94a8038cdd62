/*
 * Keeps the one installed ads backend in a function-local static. It shares ownership; Get lends a
 * plain pointer, valid only while the backend lives.
 */
#include "engine/AdsSdk.h"

namespace engine {
namespace {
std::shared_ptr<AdsSdk>& Installed() {
    static std::shared_ptr<AdsSdk> sdk;
    return sdk;
}
}  // namespace

AdsSdk* AdsSdk::Get() { return Installed().get(); }

void AdsSdk::Install(std::shared_ptr<AdsSdk> sdk) { Installed() = std::move(sdk); }

const char* AdPositionName(AdPosition position) { return position == AdPosition::Top ? "top" : "bottom"; }

}  // namespace engine
