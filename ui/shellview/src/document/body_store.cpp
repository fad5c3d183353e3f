#include "document/body_store.h"

#include "document/document_encoding.h"

#include <glyphrun/codec.h>
#include <glyphrun/links.h>
#include <glyphrun/runs.h>
#include <glyphrun/unicode_space.h>

#include <QJsonArray>

namespace shellview {
namespace {

// The encoded text without white space at either end, each removed character with the
// underline marks right after it, so it decodes to the trimmed plain text. White space and
// the mark are single UTF-16 units, so the text is walked unit by unit.
QString trimmed_encoded(const QString &text)
{
    const auto is_space = [&text](qsizetype i) { return glyphrun::is_unicode_space(text[i].unicode()); };
    const auto is_mark = [&text](qsizetype i) { return text[i].unicode() == glyphrun::UL; };
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && is_space(first)) {
        ++first;
        while (first < last && is_mark(first))
            ++first;
    }
    for (;;) {
        qsizetype end = last;
        while (end > first && is_mark(end - 1))
            --end;
        if (end == first || !is_space(end - 1))
            break;
        last = end - 1;
    }
    return text.mid(first, last - first);
}

// The runs moved into the trimmed text: cut at its edges, dropped when nothing of them is left.
template <typename Value>
QList<glyphrun::Run<Value>> adjusted(const QList<glyphrun::Run<Value>> &runs, qsizetype left_trim,
                                     qsizetype stripped_len)
{
    QList<glyphrun::Run<Value>> out;
    out.reserve(runs.size());
    for (const auto &run : runs) {
        const qsizetype start = std::max<qsizetype>(run.start - left_trim, 0);
        const qsizetype end = std::min(run.end - left_trim, stripped_len);
        if (start < end)
            out.append({start, end, run.value});
    }
    return out;
}

// Runs as the characters shown carry them, whatever splits the editor's fragments there (a
// style, a colour, a combining mark held apart), so a stored body comes back the same from
// every load and store. An invisible character (U+200B) takes its style from its neighbours
// when a body is loaded, so it neither ends a run nor carries one: runs of one value that
// touch, or lie apart only by invisible characters, become one, and invisible characters at
// a run's ends are left out.
template <typename Value>
QList<glyphrun::Run<Value>> as_shown(const QList<glyphrun::Run<Value>> &runs, const QList<uint> &plain)
{
    const auto invisible = [](uint c) { return glyphrun::is_invisible(c); };
    QList<glyphrun::Run<Value>> out;
    out.reserve(runs.size());
    for (glyphrun::Run<Value> run : runs) {
        while (run.start < run.end && invisible(plain.at(run.start)))
            ++run.start;
        while (run.end > run.start && invisible(plain.at(run.end - 1)))
            --run.end;
        if (run.start == run.end)
            continue;
        if (!out.isEmpty() && out.back().value == run.value && out.back().end <= run.start
            && std::all_of(plain.cbegin() + out.back().end, plain.cbegin() + run.start, invisible))
            out.back().end = run.end;
        else
            out.append(run);
    }
    return out;
}

} // namespace

glyphrun::SnippetBody encode_body_field(const QTextEdit *body_field)
{
    const EncodedDocument encoded = encode_document_full(body_field->document());
    const QList<uint> plain = glyphrun::decode_runs(encoded.text).plain.toUcs4();
    qsizetype first = 0;
    qsizetype last = plain.size();
    while (first < last && glyphrun::is_unicode_space(plain[first]))
        ++first;
    while (last > first && glyphrun::is_unicode_space(plain[last - 1]))
        --last;
    const qsizetype stripped_len = last - first;
    const QList<uint> stored_plain = plain.mid(first, stripped_len);
    const auto character_runs = [&](const auto &runs) {
        return glyphrun::stored_runs(as_shown(adjusted(runs, first, stripped_len), stored_plain));
    };
    return {trimmed_encoded(encoded.text), character_runs(encoded.font_runs), character_runs(encoded.size_runs),
            character_runs(encoded.link_runs), glyphrun::stored_runs(adjusted(encoded.para_runs, first, stripped_len))};
}

} // namespace shellview
