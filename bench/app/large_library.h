#pragma once
// A large snippet library as a busy user has it: formatted replies (bold greeting, italic
// signature, a font and a size), spread over 20 groups, each with its own command and uses.

#include <glyphrun/codec.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

inline constexpr int LIBRARY_GROUPS = 20;

inline QJsonObject formatted_snippet(int i, int groups = LIBRARY_GROUPS)
{
    const QString text = QStringLiteral("Dear customer,\nthank you for order %1. It ships today; track it at "
                                        "https://example.com/track/%1.\nBest regards,\nJane Doe")
                             .arg(i);
    const QString encoded = glyphrun::encode_runs(
        text, {{0, 14, true, false, false}, {int(text.size()) - 8, int(text.size()), false, true, false}});
    return {{"name", QStringLiteral("Order reply %1").arg(i)},
            {"description", "Answer to an order"},
            {"group", QStringLiteral("Group %1").arg(i % groups)},
            {"command", QStringLiteral("+order%1").arg(i)},
            {"encoded_text", encoded},
            {"font_runs", QJsonArray{QJsonValue(QJsonArray{0, 14, "Arial"})}},
            {"size_runs", QJsonArray{QJsonValue(QJsonArray{0, 14, 16})}},
            {"link_runs", QJsonArray()},
            {"para_runs", QJsonArray()},
            {"uses", i}};
}

// The library file's text with count snippets, spread over groups groups.
inline QByteArray large_library(int count, int groups = LIBRARY_GROUPS)
{
    QJsonArray snippets;
    for (int i = 0; i < count; ++i)
        snippets.append(formatted_snippet(i, groups));
    return QJsonDocument(QJsonObject{{"snippets", snippets}}).toJson();
}
