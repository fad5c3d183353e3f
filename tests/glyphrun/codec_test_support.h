#pragma once
// Readable forms of codec values for test tables and failure messages.

#include <glyphrun/codec.h>
#include <glyphrun/types.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <string_view>

namespace codec_test {

// A string from code points, so tables can spell out astral characters exactly.
inline QString u32(std::u32string_view s)
{
    return QString::fromUcs4(s.data(), qsizetype(s.size()));
}

// "(0,12,B)" style, one entry per run, flags B, I and U.
inline QString describe(const QList<glyphrun::StyleRun> &runs)
{
    QStringList parts;
    for (const glyphrun::StyleRun &run : runs)
        parts << QStringLiteral("(%1,%2,%3%4%5)")
                     .arg(run.start)
                     .arg(run.end)
                     .arg(run.bold ? QStringLiteral("B") : QString())
                     .arg(run.italic ? QStringLiteral("I") : QString())
                     .arg(run.underline ? QStringLiteral("U") : QString());
    return parts.join(u' ');
}

// Code points as U+XXXX, so a wrong mark or styled letter shows in a failure message.
inline QString points(const QString &s)
{
    QStringList parts;
    for (char32_t c : s.toUcs4())
        parts << QStringLiteral("U+%1").arg(uint(c), 4, 16, QChar(u'0')).toUpper();
    return parts.join(u' ');
}

inline QJsonValue json(const char *text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray("[") + text + "]");
    return doc.array().at(0);
}

inline QString compact(const QJsonValue &value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact)).mid(1).chopped(1);
}

} // namespace codec_test
