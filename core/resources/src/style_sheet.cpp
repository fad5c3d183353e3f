#include "resources/style_sheet.h"

#include "logging.h"
#include "resources/resource_root.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <optional>

namespace resources {
namespace {

// The parts of the application style sheet in order: the main window's (and the shared rules),
// then the themed dialogs'. Each may use the colour tokens.
const char *const SHEET_PARTS[] = {"styles/qss/app.qss", "styles/qss/dialogs.qss"};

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
        qCWarning(lc_resources) << "cannot read" << path << ":" << file.errorString();
        return std::nullopt;
    }
    return file.readAll();
}

// The text with every token (an at sign and a name) replaced by the colour of that name;
// nothing, with a warning, when a token has no colour.
std::optional<QString> fill_tokens(const QString &text, const QHash<QString, QString> &colours, const QString &palette)
{
    static const QRegularExpression token(QStringLiteral("@([A-Za-z][A-Za-z0-9-]*)"));
    QString filled;
    filled.reserve(text.size());
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : token.globalMatch(text)) {
        const auto colour = colours.constFind(match.captured(1));
        if (colour == colours.cend()) {
            qCWarning(lc_resources) << "palette" << palette << "has no colour" << match.captured(1);
            return std::nullopt;
        }
        filled += QStringView(text).mid(done, match.capturedStart() - done);
        filled += *colour;
        done = match.capturedEnd();
    }
    filled += QStringView(text).mid(done);
    return filled;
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
        qCWarning(lc_resources) << "palette" << path << "is no JSON object:" << error.errorString();
        return {};
    }
    QHash<QString, QString> colours;
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isString()) {
            qCWarning(lc_resources) << "palette" << path << "gives no text for" << it.key();
            return {};
        }
        colours.insert(it.key(), it.value().toString());
    }
    return colours;
}

QString app_style_sheet(bool dark)
{
    const QHash<QString, QString> colours = theme_colours(dark);
    if (colours.isEmpty())
        return {};
    QString sheet;
    for (const char *part : SHEET_PARTS) {
        const auto bytes = read_file(resource_path(QLatin1String(part)));
        if (!bytes)
            return {};
        const auto filled = fill_tokens(QString::fromUtf8(*bytes), colours, palette_path(dark));
        if (!filled)
            return {};
        sheet += *filled;
        sheet += u'\n';
    }
    return sheet;
}

} // namespace resources
