#include "library/PermissionManager.h"

#include "engine/Permissions.h"

bool PermissionManager::StorageReadPermissionGranted() const {
    return engine::Permissions::IsGranted(engine::Permissions::ReadExternalStorage);
}

bool PermissionManager::AllowReadPermission() {
    engine::Permissions::Allow(engine::Permissions::ReadExternalStorage);
    return StorageReadPermissionGranted();
}

void PermissionManager::RequestReadPermission() {
    engine::Permissions::Request(engine::Permissions::ReadExternalStorage);
    _asked = true;
}
