/*
 * Keeps one process-wide lookup; callers get shared ownership, so one they hold outlives its
 * replacement.
 */
#include "engine/ui/FontLookup.h"

#include <utility>

namespace engine {
namespace {
std::shared_ptr<const FontLookup>& Current() {
    static std::shared_ptr<const FontLookup> lookup;
    return lookup;
}
}  // namespace

std::shared_ptr<const FontLookup> FontLookup::Installed() { return Current(); }

void FontLookup::Install(std::shared_ptr<const FontLookup> lookup) { Current() = std::move(lookup); }

}  // namespace engine
