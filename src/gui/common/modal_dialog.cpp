#include "gui/common/modal_dialog.h"

namespace korimo {

namespace {

CDialogHook &dialogHook()
{
    static CDialogHook hook;
    return hook;
}

} // namespace

int ExecDialog(QDialog &dialog)
{
    // A copy: the hook may set another one while it runs.
    if (const CDialogHook hook = dialogHook())
        return hook(dialog);
    return dialog.exec();
}

void SetDialogHook(CDialogHook hook)
{
    dialogHook() = std::move(hook);
}

} // namespace korimo
