#pragma once

#include <QByteArray>

namespace korimo {

// The SVG text without groups that hold nothing but white space. Qt's SVG writer
// opens a styled group at every painter save and state change, drawn in or not, so
// a culled page is mostly empty groups. A group left empty once its empty children
// are gone goes too; everything else is kept byte for byte.
QByteArray WithoutEmptyGroups(const QByteArray &svg);

} // namespace korimo
