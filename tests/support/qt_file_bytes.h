#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace korimo {

// The whole file as bytes, for the widget tests; empty when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace korimo
