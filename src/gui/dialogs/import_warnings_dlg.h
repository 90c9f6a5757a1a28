#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace korimo {

// What an import had to change or leave out, one warning a line, in a text the user
// can select and copy; "复制" puts all of it on the clipboard.
class CImportWarningsDlg : public QDialog
{
    Q_OBJECT

public:
    CImportWarningsDlg(const QString &fileName, const QStringList &warnings,
                       QWidget *parent = nullptr);

    QString text() const;

    static void show(const QString &fileName, const QStringList &warnings, QWidget *parent);

private:
    QPlainTextEdit *m_text = nullptr;
};

} // namespace korimo
