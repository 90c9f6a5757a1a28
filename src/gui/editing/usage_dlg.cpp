/*
 * Asks for one amount and hands it back as a float. The caller sets the prompt and the amount,
 * runs the dialog and reads amount() after acceptance. The text first shown is remembered beside
 * the exact value, and accept() uses it to tell an untouched box from an edited one.
 */
#include "gui/editing/usage_dlg.h"

#include "core/editing/editing_texts.h"
#include "core/model/number_text.h"
#include "gui/common/message_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korimo {

CUsageDlg::CUsageDlg(QWidget *parent)
    : QDialog(parent), m_pPrompt(new QLabel(QStringLiteral("名称"), this)),
      m_pAmountEdit(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("设定用量"));
    m_pPrompt->setObjectName(QStringLiteral("prompt"));
    m_pAmountEdit->setObjectName(QStringLiteral("amount"));
    auto *amountLabel = new QLabel(QStringLiteral("用量"), this);
    amountLabel->setBuddy(m_pAmountEdit);

    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &CUsageDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CUsageDlg::reject);

    // Cancel above OK at the right, as the dialog has always been laid out.
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_pPrompt, 0, 0, 1, 3);
    grid->addWidget(amountLabel, 1, 0);
    grid->addWidget(m_pAmountEdit, 1, 1);
    grid->addWidget(cancel, 1, 2);
    grid->addWidget(ok, 2, 2);
    grid->setColumnStretch(1, 1);
    // Gives the value, the remembered text and the box a matching start, so the dialog also works
    // when no amount is set.
    setAmount(0.0f);
}

void CUsageDlg::setPrompt(const QString &prompt)
{
    m_pPrompt->setText(prompt);
}

void CUsageDlg::setAmount(float amount)
{
    // Value, remembered text and box must change together; setting the box alone would make
    // accept() treat it as a user's edit.
    m_fAmount = amount;
    m_strShown = QString::fromStdString(NumberText::general(amount));
    m_pAmountEdit->setText(m_strShown);
    m_pAmountEdit->selectAll();
}

void CUsageDlg::accept()
{
    // Six significant digits would cut 1234567 to 1.23457e+06: an untouched box keeps
    // the amount it was given.
    if (m_pAmountEdit->text() == m_strShown) {
        QDialog::accept();
        return;
    }
    const std::optional<float> amount =
        NumberText::readDecimal(m_pAmountEdit->text().toStdString());
    // A refusal leaves m_fAmount alone and selects the text, so the next keystroke replaces it.
    if (!amount) {
        ShowNotice(this, QString::fromUtf8(editing_texts::kEnterNumber));
        m_pAmountEdit->setFocus();
        m_pAmountEdit->selectAll();
        return;
    }
    // Stored before closing, so amount() is up to date once the caller sees Accepted.
    m_fAmount = *amount;
    QDialog::accept();
}

} // namespace korimo
