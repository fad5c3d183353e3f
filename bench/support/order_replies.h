#pragma once
// A realistic snippet for benchmark libraries: a formatted reply to an order, with bold, italics,
// a font and a size, numbered so that every command differs.

#include <glyphrun/codec.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

inline QJsonObject order_reply_snippet(int i)
{
    const QString text = QStringLiteral("Dear customer,\nthank you for order %1. It ships today; track it at "
                                        "https://example.com/track/%1.\nBest regards,\nJane Doe")
                             .arg(i);
    const QString encoded = glyphrun::encode_runs(
        text, {{0, 14, true, false, false}, {int(text.size()) - 8, int(text.size()), false, true, false}});
    return {{"name", QStringLiteral("Order reply %1").arg(i)},
            {"description", "Answer to an order"},
            {"group", QStringLiteral("Group %1").arg(i % 20)},
            {"command", QStringLiteral("+order%1").arg(i)},
            {"encoded_text", encoded},
            {"font_runs", QJsonArray{QJsonValue(QJsonArray{0, 14, "Arial"})}},
            {"size_runs", QJsonArray{QJsonValue(QJsonArray{0, 14, 16})}},
            {"link_runs", QJsonArray()},
            {"para_runs", QJsonArray()},
            {"uses", i}};
}
