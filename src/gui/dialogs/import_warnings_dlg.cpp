/*
 * Shows the warnings of an import in a read-only text box with a copy button. The box itself holds
 * the text: the constructor joins the warnings into it, and text() reads them back for the
 * clipboard.
 */
#include "gui/dialogs/import_warnings_dlg.h"

#include "gui/common/modal_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korimo {

CImportWarningsDlg::CImportWarningsDlg(const QString &fileName, const QStringList &warnings,
                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("导入警告"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("导入 %1 时有 %2 条警告:").arg(fileName).arg(warnings.size())));
    // Created without a parent; addWidget() below hands it to the dialog, since the layout is
    // already installed there.
    m_text = new QPlainTextEdit(warnings.join(QLatin1Char('\n')));
    m_text->setObjectName(QStringLiteral("warnings"));
    m_text->setReadOnly(true);
    // Keeps each warning on its own line, with a scroll bar for long ones.
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setMinimumSize(560, 240);
    layout->addWidget(m_text);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *copy = new QPushButton(QStringLiteral("复制"));
    copy->setObjectName(QStringLiteral("copy"));
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
    // Copies the whole text, whatever part of it is selected.
    connect(copy, &QPushButton::clicked, this,
            [this] { QGuiApplication::clipboard()->setText(text()); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

QString CImportWarningsDlg::text() const
{
    return m_text->toPlainText();
}

// Hides QWidget::show() for this class. The result of the dialog is dropped because closing it in
// either way decides nothing.
void CImportWarningsDlg::show(const QString &fileName, const QStringList &warnings, QWidget *parent)
{
    CImportWarningsDlg dialog(fileName, warnings, parent);
    ExecDialog(dialog);
}

} // namespace korimo
