#pragma once
#include "engine/Component.h"

/// Queries and requests the permission to read the device's shared storage, which the scan of
/// the music library needs ("android.permission.READ_EXTERNAL_STORAGE").
class PermissionManager : public engine::Component {
public:
    /// Whether the platform reports the permission as granted now; never asks the user.
    bool StorageReadPermissionGranted() const;
    /// Asks the platform's permission service; shows the question if needed and returns only
    /// once the user has answered (it blocks the calling thread). Query the answer afterwards
    /// with StorageReadPermissionGranted.
    void RequestReadPermission();
    /// True once RequestReadPermission has returned (the question, if any, is answered).
    bool asked() const { return _asked; }

private:
    bool _asked = false;
};
