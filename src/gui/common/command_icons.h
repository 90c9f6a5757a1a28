#pragma once

#include <QIcon>

namespace korimo {

// The 16 x 16 image of a command's toolbar button, drawn for 1x and 2x screens;
// a null icon for commands without a button.
QIcon CommandIcon(int id);

// Renders a command's image into a square pixmap of side pixels (tests, menus).
QPixmap RenderCommandImage(int id, int side);

// The application's icon.
QIcon ApplicationIcon();

} // namespace korimo
