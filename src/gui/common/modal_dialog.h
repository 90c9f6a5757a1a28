#pragma once

#include <QDialog>

#include <functional>

namespace korimo {

// Runs a dialog modally and returns its result (QDialog::Accepted or Rejected).
// Every dialog of the program is run through here so that tests can answer it
// without a modal loop, as ShowMessage does for message boxes.
int ExecDialog(QDialog &dialog);

// While set, dialogs go to the hook instead of the screen: it gets the dialog ready
// to be shown (fields filled in) and returns the result. A hook may replace itself;
// pass an empty function to restore the screen.
using CDialogHook = std::function<int(QDialog &)>;
void SetDialogHook(CDialogHook hook);

} // namespace korimo
