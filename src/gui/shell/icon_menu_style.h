#pragma once

#include <QProxyStyle>

namespace korimo {

// The look of the drop-down menus: the toolbar image beside its item, "√" for
// checked items, embossed grey text for disabled ones, etched separators. Only
// drawing and sizes change; behaviour is the base style's.
class CIconMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int kImageSize = 16;
    static constexpr int kItemHeight = kImageSize + 4;
    static constexpr int kSeparatorHeight = 10;

    explicit CIconMenuStyle(QStyle *base = nullptr);

    // The one instance the program's menus share; it lives as long as the application.
    static CIconMenuStyle *shared();

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override;
};

} // namespace korimo
