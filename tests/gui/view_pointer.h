#pragma once

#include "core/model/view_settings.h"
#include "gui/view/korimo_view.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QScrollBar>
#include <QWidget>

#include <cstdint>

namespace korimo {

// The window pixel of a network point (units right of and below the ruler origin) at
// the view's zoom and scroll position.
inline QPoint clientPixelOf(const CKorimoView &view, std::int64_t x, std::int64_t y)
{
    const ViewSettings &s = view.settings();
    const auto toPixel = [&s](std::int64_t logical, int resolution) {
        const long long perInch = static_cast<long long>(s.m_nZoom) * resolution;
        return static_cast<int>((logical * perInch + 1000) / 2000);
    };
    return QPoint(toPixel(x + s.m_nLeftMargin + 2000, view.resolutionX()),
                  toPixel(y + s.m_nTopMargin + 2000, view.resolutionY())) -
           QPoint(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
}

// A mouse event of the left button (none for a move) with the buttons held.
inline void sendMouse(QWidget *target, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(pos), target->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace korimo
