/*
 * Keeps the recent paths in memory and rewrites all their settings keys after each add or remove.
 */
#include "gui/shell/recent_file_list.h"

#include <QFileInfo>
#include <QSettings>

namespace korimo {

namespace {

const QString kSection = QStringLiteral("Recent File List");

QString keyOf(int index)
{
    // Keys count from 1, so index 0 is File1.
    return kSection + QStringLiteral("/File%1").arg(index + 1);
}

QString canonical(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

CRecentFileList::CRecentFileList(QSettings &settings) : m_settings(settings)
{
    // Empty slots and repeats are skipped, which closes gaps in the stored numbering.
    for (int i = 0; i < kSize; ++i) {
        const QString path = m_settings.value(keyOf(i)).toString();
        if (!path.isEmpty() && !m_paths.contains(path))
            m_paths.append(path);
    }
}

void CRecentFileList::add(const QString &path)
{
    const QString entry = canonical(path);
    m_paths.removeAll(entry);
    m_paths.prepend(entry);
    while (m_paths.size() > kSize)
        m_paths.removeLast();
    store();
}

void CRecentFileList::remove(const QString &path)
{
    m_paths.removeAll(canonical(path));
    // Loaded entries are not made absolute, so the path is also removed as given.
    m_paths.removeAll(path);
    store();
}

void CRecentFileList::store()
{
    for (int i = 0; i < kSize; ++i) {
        // Keys past the end are removed, or dropped entries would return at the next load.
        if (i < m_paths.size())
            m_settings.setValue(keyOf(i), m_paths[i]);
        else
            m_settings.remove(keyOf(i));
    }
    m_settings.sync();
}

} // namespace korimo
