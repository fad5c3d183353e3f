#pragma once
// A large library file's text cut into pieces that parse apart, on several threads at once: the
// text around the "snippets" list, and the list's items in runs of whole items.

#include <QByteArray>
#include <QList>

#include <optional>
#include <utility>

namespace app {

struct LibraryPieces {
    QByteArray header;                         // the document with an empty "snippets" list
    QList<QByteArray> item_runs;               // each a JSON list of consecutive items, in order
    QList<std::pair<qsizetype, char>> changes; // the bytes of the text the runs replaced, as they were
    qsizetype items = 0;                       // in the whole list
    qsizetype run_items = 0;                   // in each run but the last, which may hold fewer
};

// The pieces of json, about runs of them holding items; nothing when the text is not an object
// whose "snippets" member, named once, is a list (the whole text is parsed
// as one then, which also says what is wrong with it). The runs are made in json's own bytes
// where the layout allows it, so json must outlive them and is changed. named_twice, when given,
// tells whether the walk met a second "snippets" member, which a JSON reader would take in place
// of the first.
std::optional<LibraryPieces> split_library(QByteArray &json, int runs, bool *named_twice = nullptr);
// Puts the text back as it was before it was cut.
void join_library(QByteArray &json, const LibraryPieces &pieces);

} // namespace app
