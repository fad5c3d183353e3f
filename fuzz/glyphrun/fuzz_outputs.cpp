// Feeds the codec's outputs arbitrary bodies and run lists: line-break protection, the
// clipboard HTML and link inlining must never crash, and every run that lay inside the
// body before protection must lie inside the protected body. Protection may refuse a body
// only for a run item it cannot move, and must accept the body without such items.
//
// Input: one byte of switches, the text (UTF-8, or raw UTF-16 when switch 0x10 is set so
// that lone surrogates occur), a zero byte, then a JSON array
// [font_runs, size_runs, link_runs, para_runs, style_runs, spaced_lines].

#include <glyphrun/clipboard_html.h>
#include <glyphrun/codec.h>
#include <glyphrun/line_breaks.h>
#include <glyphrun/links.h>
#include <glyphrun/runs.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <cstring>

using namespace glyphrun;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

qsizetype plain_length(const QString &encoded) { return decode_runs(encoded).plain.toUcs4().size(); }

// Items that were valid runs before protection must still lie inside the text afterwards;
// malformed ones come back unchanged.
void check_moved(const QJsonArray &before, const QJsonArray &after, qsizetype old_len, qsizetype new_len)
{
    require(before.size() == after.size());
    for (qsizetype k = 0; k < before.size(); ++k) {
        if (valid_runs(QJsonValue(QJsonArray{before[k]}), old_len, ValueKind::Text | ValueKind::Number | ValueKind::Map).isEmpty()) {
            require(after[k] == before[k] || before[k].isArray());
            continue;
        }
        const QJsonArray run = after[k].toArray();
        require(run.size() == 3);
        const qint64 start = run[0].toInteger(-1), end = run[1].toInteger(-1);
        require(0 <= start && start <= end && end <= new_len);
        require(run[2] == before[k].toArray()[2]);
    }
}

bool has_lone_surrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t switches = data[0];
    const char *rest = reinterpret_cast<const char *>(data + 1);
    const size_t rest_size = size - 1;
    const void *zero = std::memchr(rest, 0, rest_size);
    const size_t text_size = zero ? size_t(static_cast<const char *>(zero) - rest) : rest_size;
    const QString text = (switches & 0x10)
        ? QString(reinterpret_cast<const QChar *>(rest), qsizetype(text_size / 2))
        : QString::fromUtf8(rest, qsizetype(text_size));
    const QJsonArray lists = zero ? QJsonDocument::fromJson(QByteArray(rest + text_size + 1,
                                                                       qsizetype(rest_size - text_size - 1)))
                                        .array()
                                  : QJsonArray();

    const SnippetBody body{text, lists[0].toArray(), lists[1].toArray(), lists[2].toArray(), lists[3].toArray()};
    QList<bool> spaced;
    for (const QJsonValue &flag : lists[5].toArray())
        spaced.append(flag.toBool());

    const std::optional<SnippetBody> protected_body = protect_line_breaks_ex(body, switches & 0x01, spaced);
    if (!protected_body) {
        // Refused only for an item that is not a run; without those items it must succeed.
        const SnippetBody well_formed = with_well_formed_runs(body);
        require(well_formed != body);
        require(protect_line_breaks_ex(well_formed, switches & 0x01, spaced).has_value());
    }
    const SnippetBody out = protected_body.value_or(body);
    const qsizetype old_len = plain_length(text), new_len = plain_length(out.encoded_text);
    check_moved(body.font_runs, out.font_runs, old_len, new_len);
    check_moved(body.size_runs, out.size_runs, old_len, new_len);
    check_moved(body.link_runs, out.link_runs, old_len, new_len);
    check_moved(body.para_runs, out.para_runs, old_len, new_len);

    Decoded decoded = decode_runs(out.encoded_text);
    for (const QJsonValue &item : lists[4].toArray()) {
        const QJsonArray run = item.toArray();
        decoded.style_runs.append({run[0].toInteger(), run[1].toInteger(), run[2].toBool(), run[3].toBool(),
                                   run[4].toBool()});
    }
    HtmlOptions options;
    options.line_breaks_only = switches & 0x02;
    options.word_html = switches & 0x04;
    options.para_runs = body.para_runs;
    options.default_font = lists[6].toString();
    options.default_size = lists[7].toVariant();
    const QString html = build_html_for_clipboard(decoded.plain, decoded.style_runs, body.font_runs, body.size_runs,
                                                  body.link_runs, options);
    require(html.endsWith(u"</body></html>"));

    const QString linked = inline_link_urls(text, body.link_runs, switches & 0x08);
    require(inline_link_urls(text, decode_runs(text).plain, body.link_runs, switches & 0x08) == linked);
    require(has_lone_surrogate(text) || !has_lone_surrogate(linked));
    plain_line_breaks(strip_invisible(linked));
    return 0;
}
