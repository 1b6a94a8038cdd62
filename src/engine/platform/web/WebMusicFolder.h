#pragma once
#include <string>

#include "engine/Permissions.h"

namespace engine::web {

/// Where the songs the player chose lie: the folder the page copied them into, as the data
/// folder's music-folder.json names it (the origin's storage when they fitted its quota, else
/// the page's memory); kDefaultMusicFolder before any choice or when the file is unreadable.
std::string ChosenMusicFolder(const std::string& dataFolder);
constexpr const char* kDefaultMusicFolder = "/music";

/// The storage permission in a browser: choosing a folder through the page is the permission,
/// so reading is granted once music-folder.json is in the data folder. There is no question to
/// block on: Request answers at once; Allow (the player allowed reading in the settings) opens
/// the page's folder chooser, and the choice, when made, grants it.
class WebPermissions : public PermissionService {
public:
    explicit WebPermissions(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}
    bool IsGranted(const std::string& permission) override;
    void Request(const std::string& permission) override;
    void Allow(const std::string& permission) override;

private:
    std::string dataFolder_;
};

}  // namespace engine::web
