#pragma once
// The keyboard focus of a program under test, as it reports each move in its debug output
// (QT_LOGGING_RULES="zub.app.debug=true"): a line "focus on <control> in <window class>".

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>

// Every control the focus went to, in order ("nameField in app::HostWindow", "nothing").
inline QStringList focus_moves(const QByteArray &output)
{
    static const QRegularExpression move(QStringLiteral("focus on ([^\\n]*)"));
    QStringList moves;
    for (const QRegularExpressionMatch &match : move.globalMatch(QString::fromUtf8(output)))
        moves << match.captured(1).trimmed();
    return moves;
}
