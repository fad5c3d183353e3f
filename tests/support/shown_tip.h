#pragma once
// What a tooltip shows of its text: Qt reads a text that looks like markup as rich text.

#include <QString>
#include <QTextDocument>

inline QString shown_tip(const QString &tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}
