#pragma once
// A resource root in a temporary folder that holds the given files (path under the root, then
// content): ZUB_RESOURCE_ROOT points at it while the object lives.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

class TemporaryResourceRoot {
public:
    explicit TemporaryResourceRoot(const QHash<QString, QByteArray> &files = {}) : saved_(qgetenv("ZUB_RESOURCE_ROOT"))
    {
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString path = dir_.filePath(it.key());
            QDir().mkpath(QFileInfo(path).path());
            QFile file(path);
            if (file.open(QIODevice::WriteOnly))
                file.write(it.value());
        }
        qputenv("ZUB_RESOURCE_ROOT", dir_.path().toUtf8());
    }
    ~TemporaryResourceRoot() { qputenv("ZUB_RESOURCE_ROOT", saved_); }
    TemporaryResourceRoot(const TemporaryResourceRoot &) = delete;
    TemporaryResourceRoot &operator=(const TemporaryResourceRoot &) = delete;

private:
    QByteArray saved_;
    QTemporaryDir dir_;
};
