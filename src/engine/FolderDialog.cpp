#include "engine/FolderDialog.h"

#include <memory>

namespace engine {
namespace {
std::shared_ptr<const FolderDialog::Dialog>& Current() {
    static std::shared_ptr<const FolderDialog::Dialog> dialog;
    return dialog;
}
}  // namespace

void FolderDialog::Set(Dialog dialog) {
    Current() = dialog ? std::make_shared<const Dialog>(std::move(dialog)) : nullptr;
}

bool FolderDialog::available() {
    return Current() != nullptr;
}

Task<FolderDialogResult> FolderDialog::Choose(const std::string& start) {
    // The worker keeps its own hold on the dialog: a later Set does not pull it away mid-call.
    std::shared_ptr<const Dialog> dialog = Current();
    return RunTask([dialog, start] { return dialog ? (*dialog)(start) : FolderDialogResult{}; });
}

}  // namespace engine
