#pragma once

#include "core/model/view_settings.h"

class QSettings;

namespace korimo {

// The display options that are kept per user between sessions, not in the project:
// "标注时差", "波形线表示自由时差", "显示总时差" and "资源曲线按最早时间". Missing
// entries read as off. The other view settings start at their defaults every session.
void LoadDisplayOptions(const QSettings &store, ViewSettings &settings);
void SaveDisplayOptions(QSettings &store, const ViewSettings &settings);

} // namespace korimo
