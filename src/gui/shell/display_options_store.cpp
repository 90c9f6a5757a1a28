/*
 * Copies a few bool view settings between QSettings and ViewSettings; loading and saving loop over
 * one table, so their keys cannot drift apart.
 */
#include "gui/shell/display_options_store.h"

#include <QSettings>

namespace korimo {

namespace {

struct StoredOption
{
    const char *key;
    bool ViewSettings::*field;
};

// Renaming a key orphans the value already stored, and the option then loads as false.
constexpr StoredOption kOptions[] = {
    {"Display/ShowFloats", &ViewSettings::m_bShowFloats},
    {"Display/WavyFreeFloat", &ViewSettings::m_bWavyFreeFloat},
    {"Display/GanttTotalFloat", &ViewSettings::m_bShowGanttFloat},
    {"Display/CurveByEarliestTimes", &ViewSettings::m_bCurveByEarliest},
};

} // namespace

void LoadDisplayOptions(const QSettings &store, ViewSettings &settings)
{
    // Overwrites the field even when the key is missing.
    for (const StoredOption &option : kOptions)
        settings.*option.field = store.value(QLatin1String(option.key), false).toBool();
}

void SaveDisplayOptions(QSettings &store, const ViewSettings &settings)
{
    for (const StoredOption &option : kOptions)
        store.setValue(QLatin1String(option.key), settings.*option.field);
}

} // namespace korimo
