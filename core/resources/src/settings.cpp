#include "resources/settings.h"

#include <QFile>
#include <QJsonDocument>

#include "resources/user_folder.h"

namespace resources {

QJsonObject load_settings()
{
    QFile file(user_file(QStringLiteral("settings.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace resources
