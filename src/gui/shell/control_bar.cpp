#include "gui/shell/control_bar.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace korimo {

namespace {

void drawFrame(QPainter &p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.setPen(bottomRight);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

// The 11 x 11 close cross: flat, raised while hot, sunken while pushed.
class CCloseButton : public QAbstractButton
{
public:
    explicit CCloseButton(QWidget *parent) : QAbstractButton(parent)
    {
        setFixedSize(CControlBarEx::kCloseButtonSize, CControlBarEx::kCloseButtonSize);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        setToolTip(QStringLiteral("关闭"));
    }

    QSize sizeHint() const override { return size(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        const QRect r = rect();
        if (isDown())
            drawFrame(p, r, pal.color(QPalette::Dark), pal.color(QPalette::Light));
        else if (underMouse())
            drawFrame(p, r, pal.color(QPalette::Light), pal.color(QPalette::Dark));
        // Pushed moves the cross by one pixel, as a pressed button does.
        const int shift = isDown() ? 1 : 0;
        p.setPen(QPen(pal.color(QPalette::ButtonText), 1.0));
        p.drawLine(QPoint(3 + shift, 3 + shift), QPoint(7 + shift, 7 + shift));
        p.drawLine(QPoint(4 + shift, 3 + shift), QPoint(8 + shift, 7 + shift));
        p.drawLine(QPoint(7 + shift, 3 + shift), QPoint(3 + shift, 7 + shift));
        p.drawLine(QPoint(8 + shift, 3 + shift), QPoint(4 + shift, 7 + shift));
    }

    void enterEvent(QEnterEvent *event) override
    {
        update();
        QAbstractButton::enterEvent(event);
    }

    void leaveEvent(QEvent *event) override
    {
        update();
        QAbstractButton::leaveEvent(event);
    }
};

// The title strip of a docked bar: two ridges and the close cross; a floating bar
// shows the window manager's caption with the bar's title instead.
class CGripperStrip : public QWidget
{
public:
    explicit CGripperStrip(QDockWidget *bar) : QWidget(bar), m_pBar(bar)
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(2, 2, 4, 1);
        layout->addStretch(1);
        m_pClose = new CCloseButton(this);
        layout->addWidget(m_pClose);
        connect(m_pClose, &QAbstractButton::clicked, bar, &QWidget::hide);
    }

    QWidget *closeButton() const { return m_pClose; }

    QSize sizeHint() const override
    {
        return {CControlBarEx::kDockedMinimum.width(), CControlBarEx::kGripperSize + 4};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        const int right = m_pClose->geometry().left() - 3;
        for (int top : {4, 8}) {
            const QRect ridge(QPoint(3, top), QPoint(right, top + 2));
            drawFrame(p, ridge, pal.color(QPalette::Light), pal.color(QPalette::Dark));
        }
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        // Handled by the dock widget: it toggles between docked and floating.
        event->ignore();
    }

private:
    QDockWidget *m_pBar;
    CCloseButton *m_pClose;
};

} // namespace

CControlBarEx::CControlBarEx(const QString &title, QWidget *parent) : QDockWidget(title, parent)
{
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);
    setTitleBarWidget(new CGripperStrip(this));
    applyMinimumSize(false);
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        // A floating bar gets the platform caption, which shows the bar's title.
        if (floating) {
            delete titleBarWidget();
            setTitleBarWidget(nullptr);
        } else if (!dynamic_cast<CGripperStrip *>(titleBarWidget())) {
            setTitleBarWidget(new CGripperStrip(this));
        }
        applyMinimumSize(floating);
    });
}

void CControlBarEx::setChild(QWidget *child)
{
    // The bar's own minimum rules; the child's size hints must not raise it.
    child->setMinimumSize(1, 1);
    setWidget(child);
}

QWidget *CControlBarEx::closeButton() const
{
    const auto *strip = dynamic_cast<CGripperStrip *>(titleBarWidget());
    return strip ? strip->closeButton() : nullptr;
}

void CControlBarEx::applyMinimumSize(bool floating)
{
    setMinimumSize(floating ? kFloatingMinimum : kDockedMinimum);
}

} // namespace korimo
