#pragma once

#include <QString>
#include <Qt>

namespace korimo {

// One column of a list or table: the work list, the pickers' report lists and the
// resource library.
struct CListColumn
{
    const char16_t *title;
    Qt::Alignment align;
    int width; // pixels

    QString titleText() const { return QString::fromUtf16(title); }
};

} // namespace korimo
