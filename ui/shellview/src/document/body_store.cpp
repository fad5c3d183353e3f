#include "shellview/body_store.h"

#include <QJsonArray>
#include <glyphrun/codec.h>
#include <glyphrun/unicode_space.h>

#include "document/document_encoding.h"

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

template <typename Value>
QJsonArray adjusted(const QList<glyphrun::Run<Value>> &runs, qsizetype left_trim, qsizetype stripped_len)
{
    QJsonArray out;
    for (const auto &run : runs) {
        const qsizetype start = std::max<qsizetype>(run.start - left_trim, 0);
        const qsizetype end = std::min(run.end - left_trim, stripped_len);
        if (start < end)
            out.append(QJsonArray{start, end, QJsonValue(run.value)});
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
    return {trimmed_encoded(encoded.text), adjusted(encoded.font_runs, first, stripped_len),
            adjusted(encoded.size_runs, first, stripped_len), adjusted(encoded.link_runs, first, stripped_len),
            adjusted(encoded.para_runs, first, stripped_len)};
}

} // namespace shellview
