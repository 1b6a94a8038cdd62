#pragma once
#include <optional>
#include <string>

#include "engine/Permissions.h"

namespace engine::headless {

/// Permissions of a run without a window: never asks, so a request never blocks. Every
/// permission has the answer given on the command line, and is refused when none was given,
/// until the settings allow it (for the rest of the run).
class HeadlessPermissions : public PermissionService {
public:
    explicit HeadlessPermissions(std::optional<bool> given) : given_(given) {}
    bool IsGranted(const std::string&) override { return given_.value_or(false); }
    void Request(const std::string&) override {}
    void Allow(const std::string&) override { given_ = true; }

private:
    std::optional<bool> given_;
};

}  // namespace engine::headless
