#pragma once

class QDialog;
class QLayout;
class QPushButton;

namespace korimo {

struct CCancelOkButtons
{
    QPushButton *cancel;
    QPushButton *ok;
};

// Lays the dialog out as its fields above "取消" and "确定" at the bottom right.
// "取消" is created first, so Tab reaches it before "确定"; "确定" is the default
// button and accepts, "取消" rejects.
CCancelOkButtons LayOutWithCancelOk(QDialog *dialog, QLayout *fields);

} // namespace korimo
