#include "resources/style_sheet.h"

#include "resources/resource_root.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <optional>

namespace resources {
namespace {

Q_LOGGING_CATEGORY(lcResources, "zub.resources", QtWarningMsg)

QString palette_path(bool dark)
{
    return resource_path(dark ? QStringLiteral("styles/qss/palette-dark.json")
                              : QStringLiteral("styles/qss/palette-light.json"));
}

// The file's bytes; nothing, with a warning, when it cannot be read.
std::optional<QByteArray> read_file(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcResources) << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

QHash<QString, QString> theme_colours(bool dark)
{
    const QString path = palette_path(dark);
    const auto bytes = read_file(path);
    if (!bytes)
        return {};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes, &error);
    if (!doc.isObject()) {
        qCWarning(lcResources) << "palette" << path << "is no JSON object:" << error.errorString();
        return {};
    }
    QHash<QString, QString> colours;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            qCWarning(lcResources) << "palette" << path << "gives no text for" << it.key();
            return {};
        }
        colours.insert(it.key(), it.value().toString());
    }
    return colours;
}

QString app_style_sheet(bool dark)
{
    const auto template_bytes = read_file(resource_path(QStringLiteral("styles/qss/app.qss")));
    if (!template_bytes)
        return {};
    const QHash<QString, QString> colours = theme_colours(dark);
    if (colours.isEmpty())
        return {};

    static const QRegularExpression token(QStringLiteral("@([A-Za-z][A-Za-z0-9-]*)"));
    const QString text = QString::fromUtf8(*template_bytes);
    QString sheet;
    sheet.reserve(text.size());
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : token.globalMatch(text)) {
        const auto colour = colours.constFind(match.captured(1));
        if (colour == colours.cend()) {
            qCWarning(lcResources) << "palette" << palette_path(dark) << "has no colour" << match.captured(1);
            return {};
        }
        sheet += QStringView(text).mid(done, match.capturedStart() - done);
        sheet += *colour;
        done = match.capturedEnd();
    }
    sheet += QStringView(text).mid(done);
    return sheet;
}

} // namespace resources
