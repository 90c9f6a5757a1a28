/*
 * Fills a dialog from a three-row grid built in its constructor; the single button, also the
 * default for Enter, closes it through accept.
 */
#include "gui/shell/about_dlg.h"

#include "gui/common/command_icons.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace korimo {

CAboutDlg::CAboutDlg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("关于 Korimo"));
    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Velmora网络图 4.0 版")), 0, 0, 1, 2);
    auto *icon = new QLabel;
    icon->setPixmap(ApplicationIcon().pixmap(32, 32));
    grid->addWidget(icon, 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    auto *ok = new QPushButton(QStringLiteral("确定"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(ok, 2, 1, Qt::AlignRight);
    // Row 1 takes the spare height, so a taller dialog keeps the button at its lower edge.
    grid->setRowStretch(1, 1);
    setMinimumSize(300, 180);
}

} // namespace korimo
