#pragma once

#include <QDialog>

namespace korimo {

// "关于 Korimo": the application icon, the name and version, "确定".
class CAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};

} // namespace korimo
