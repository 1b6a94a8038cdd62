/*
 * Queries the platform afresh for the grant; `_asked` records that a request has returned, not its
 * outcome.
 */
#include "library/PermissionManager.h"

#include "engine/Permissions.h"

bool PermissionManager::StorageReadPermissionGranted() const {
    return engine::Permissions::IsGranted(engine::Permissions::ReadExternalStorage);
}

void PermissionManager::RequestReadPermission() {
    engine::Permissions::Request(engine::Permissions::ReadExternalStorage);
    _asked = true;
}
