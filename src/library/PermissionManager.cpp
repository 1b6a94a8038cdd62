/*
 * Routes storage-read requests to the platform's permission service, or to a question callback
 * shared by all managers when the service supplies a folder to ask about. Both routes end by
 * setting the asked flag, whatever the answer was; the grant itself is read back from the service.
 */
#include "library/PermissionManager.h"

#include "engine/Object.h"
#include "engine/Permissions.h"

namespace library {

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

namespace {
PermissionManager::PlayerQuestion& Question() {
    static PermissionManager::PlayerQuestion question;
    return question;
}
}  // namespace

void PermissionManager::SetPlayerQuestion(PlayerQuestion question) {
    Question() = std::move(question);
}

void PermissionManager::RequestReadPermissionAsync() {
    const char* permission = engine::Permissions::ReadExternalStorage;
    std::optional<std::string> folder = engine::Permissions::PlayerQuestion(permission);
    if (!folder || !Question()) {
        RequestReadPermission();
        return;
    }
    // The answer may arrive after this component is gone, so the callback holds a handle, not
    // `this`: the service still records the answer and just the flag is skipped.
    engine::Handle<PermissionManager> self(this);
    Question()(*folder, [self, permission](bool granted) {
        engine::Permissions::Answer(permission, granted);
        if (PermissionManager* manager = self.get()) manager->_asked = true;
    });
}

}  // namespace library
