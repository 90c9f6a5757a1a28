#pragma once

#include <QDockWidget>

namespace korimo {

// A dockable, sizeable side bar: docks at the left or right edge or floats, with a
// gripper title strip and a small close cross. The bar's one child fills it.
class CControlBarEx : public QDockWidget
{
    Q_OBJECT

public:
    static constexpr int kDefaultWidth = 200;
    static constexpr int kGripperSize = 12;
    static constexpr int kCloseButtonSize = 11;
    static constexpr QSize kDockedMinimum{33, 32};
    static constexpr QSize kFloatingMinimum{37, 32};

    explicit CControlBarEx(const QString &title, QWidget *parent = nullptr);

    // Places the child that fills the bar.
    void setChild(QWidget *child);

    // The close cross in the title strip (for tests and accessibility).
    QWidget *closeButton() const;

private:
    void applyMinimumSize(bool floating);
};

} // namespace korimo
