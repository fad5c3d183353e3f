#pragma once
// Web addresses in the body editor: where they stand in a line, how a link shows, and opening one.

#include "shellview/shellview_export.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <QTextCharFormat>

class QTextEdit;

namespace shellview::detail {

// One address in a line's text: UTF-16 offsets, end excluded.
struct AddressMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    QString text;
    friend bool operator==(const AddressMatch &, const AddressMatch &) = default;
};

// The addresses of a line, left to right without overlap. An address ends before an inline
// picture (U+FFFC): the picture is never part of a link's address.
QList<AddressMatch> address_matches(QStringView line);

// How a link shows in the body: its own colour, underlined.
SHELLVIEW_TEST_EXPORT QTextCharFormat link_format(const QString &href);

// Text typed at either edge of a link stays out of it, as it does at the end of an address: the
// editor would give it the link's format at the start of a line (the format of the character
// after the caret) and at a link's end (that of the character before). Typing inside a link
// still goes into it.
void keep_typing_out_of_links(QTextEdit *editor);

// Opens a link in the desktop's browser or mail program when it is an http, https or mailto
// address; any other scheme (a file, a script, an application's own protocol) is left alone.
void open_web_link(const QString &href);

} // namespace shellview::detail
