/*
 * Forwards permission calls to one shared, replaceable service, with a harmless default while none
 * is installed.
 */
#include "engine/Permissions.h"

namespace engine {
namespace {
// Returned by reference so that SetService can assign through it; built empty on first use,
// whatever the order of static initialisation.
std::shared_ptr<PermissionService>& Current() {
    static std::shared_ptr<PermissionService> service;
    return service;
}
}  // namespace

// Drops the share held in the previous service, which is destroyed here if nobody else holds it.
void Permissions::SetService(std::shared_ptr<PermissionService> service) {
    Current() = std::move(service);
}

bool Permissions::IsGranted(const std::string& permission) {
    return Current() ? Current()->IsGranted(permission) : false;
}

void Permissions::Request(const std::string& permission) {
    if (Current()) Current()->Request(permission);
}

void Permissions::Allow(const std::string& permission) {
    if (Current()) Current()->Allow(permission);
}

// An empty result doesn't mean granted: it also comes back when no service is installed.
std::optional<std::string> Permissions::PlayerQuestion(const std::string& permission) {
    return Current() ? Current()->PlayerQuestion(permission) : std::nullopt;
}

void Permissions::Answer(const std::string& permission, bool granted) {
    if (Current()) Current()->Answer(permission, granted);
}

}  // namespace engine
