#include "gui/common/modal_dialog.h"

namespace korimo {

namespace {

CDialogHook &dialogHook()
{
    static CDialogHook hook;
    return hook;
}

} // namespace

int execDialog(QDialog &dialog)
{
    // A copy: the hook may set another one while it runs.
    if (const CDialogHook hook = dialogHook())
        return hook(dialog);
    return dialog.exec();
}

void setDialogHook(CDialogHook hook)
{
    dialogHook() = std::move(hook);
}

} // namespace korimo
