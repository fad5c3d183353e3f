#pragma once
// Small documents for the editor document tests.

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// A document holding one block per line.
inline void fill_lines(QTextDocument &doc, const QStringList &lines)
{
    QTextCursor(&doc).insertText(lines.join(u'\n'));
}

inline QJsonObject json_object(const char *json) { return QJsonDocument::fromJson(json).object(); }

inline QTextCursor cursor_in_block(QTextDocument &doc, int number)
{
    return QTextCursor(doc.findBlockByNumber(number));
}
