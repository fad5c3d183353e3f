#pragma once
// The snippets the expansion benchmarks type the commands of: a short signature ("+sig") and
// 2,000 formatted lines ("+long"), with the text a window shows once either is pasted.

#include <glyphrun/codec.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

struct ExpansionSnippet {
    QString command;
    QString plain; // the text without its formatting
    QJsonObject record;
};

inline QJsonObject command_record(const QString &command, const QString &encoded, const QJsonArray &fonts = {},
                                  const QJsonArray &sizes = {}, const QJsonArray &links = {})
{
    return {{"name", command},         {"group", "Bench"},          {"command", command},
            {"encoded_text", encoded}, {"font_runs", fonts},        {"size_runs", sizes},
            {"link_runs", links},      {"para_runs", QJsonArray()}, {"uses", 0}};
}

// A signature with a bold name.
inline ExpansionSnippet signature_snippet()
{
    const QString plain = QStringLiteral("Best regards,\nJane Doe");
    const QString command = QStringLiteral("+sig");
    return {command, plain,
            command_record(command, glyphrun::encode_runs(plain, {{14, int(plain.size()), true, false, false}}))};
}

// 2,000 lines of about 70 characters: bold, italic and underlined stretches, a font and a size
// on every tenth line, a link on every twentieth.
inline ExpansionSnippet long_formatted_snippet()
{
    QString plain;
    QList<glyphrun::StyleRun> styles;
    QJsonArray fonts;
    QJsonArray sizes;
    QJsonArray links;
    for (int line = 0; line < 2000; ++line) {
        const int start = int(plain.size());
        plain += QString("Line %1 of the long snippet, with some words to format here.\n").arg(line, 4, 10, QChar('0'));
        styles.append({start, start + 4, line % 2 == 0, line % 3 == 0, line % 5 == 0});
        if (line % 10 == 0) {
            fonts.append(QJsonArray{start, start + 20, "Georgia"});
            sizes.append(QJsonArray{start, start + 20, 14});
        }
        if (line % 20 == 0)
            links.append(QJsonArray{start + 5, start + 9, "https://example.com/"});
    }
    const QString command = QStringLiteral("+long");
    return {command, plain, command_record(command, glyphrun::encode_runs(plain, styles), fonts, sizes, links)};
}
