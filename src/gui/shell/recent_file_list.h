#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace korimo {

// The recent-file list of the file menu: at most six paths, newest first, kept in
// the settings store under "Recent File List" as File1 .. File6.
class CRecentFileList
{
public:
    static constexpr int kSize = 6;

    explicit CRecentFileList(QSettings &settings);

    const QStringList &paths() const { return m_paths; }
    // Puts path first (moving it when it is listed already) and stores the list.
    void add(const QString &path);
    void remove(const QString &path);

private:
    void store();

    QSettings &m_settings;
    QStringList m_paths;
};

} // namespace korimo
