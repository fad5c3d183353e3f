// Feeds the codec core arbitrary encoded texts and stored run lists. Nothing may crash, and:
// decoded runs ascend inside the plain text, encoded_offsets and qt_offset agree with it,
// an NFC plain text with its runs survives encode then decode unchanged, underlining units
// keeps the plain text and underlines what it covers, validated runs lie
// inside the text, cleaned paragraph specs are in range, and shifted runs keep their count
// (shifting refuses only a list that holds an item which is not a run).
//
// Input: one byte of switches, then either the text as UTF-8, a zero byte and any JSON (a run
// list, a paragraph spec, ...), or, when switch 0x01 is set, only the text as raw UTF-16 so
// that lone surrogates occur.

#include "splice_map.h"

#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

using namespace glyphrun;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QString text_of(const char *data, size_t size, bool utf16)
{
    if (utf16)
        return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
    return QString::fromUtf8(data, qsizetype(size));
}

void check_codec(const QString &text)
{
    const Decoded decoded = decode_runs(text);
    const qsizetype n = decoded.plain.toUcs4().size();
    qsizetype last_end = 0;
    for (const StyleRun &run : decoded.style_runs) {
        require(run.start >= last_end && run.start < run.end && run.end <= n);
        require(run.bold || run.italic || run.underline);
        last_end = run.end;
    }
    const QList<qsizetype> offs = encoded_offsets(text);
    require(offs.size() == n + 1);
    for (qsizetype k = 1; k < offs.size(); ++k)
        require(offs[k - 1] <= offs[k]);
    for (qsizetype k = 0; k <= n + 1; ++k)
        require(qt_offset(decoded.plain, k) >= k);

    if (decoded.plain.normalized(QString::NormalizationForm_C) == decoded.plain)
        require(decode_runs(encode_runs(decoded.plain, decoded.style_runs)) == decoded);
    require(decode_runs(encode_run(decoded.plain)).plain == decoded.plain
            || decoded.plain.normalized(QString::NormalizationForm_C) != decoded.plain);

    // Underlining units, as the editor does under a link, keeps the plain text; over the whole
    // text every code point reads back underlined, and the canonical form of the result (the
    // runs written again) reads back the same.
    const Decoded underlined = decode_runs(underline_units(text, {{n / 3, n}}));
    require(underlined.plain == decoded.plain);
    require(decode_runs(text, [n](const QString &) { return Ranges{{n / 3, n}}; }) == underlined);
    const Decoded whole = decode_runs(underline_units(text, {{0, n}}));
    qsizetype covered = 0;
    for (const StyleRun &run : whole.style_runs)
        covered += run.underline ? run.end - run.start : 0;
    require(whole.plain == decoded.plain && covered == n);
    if (underlined.plain.normalized(QString::NormalizationForm_C) == underlined.plain)
        require(decode_runs(encode_runs(underlined.plain, underlined.style_runs)) == underlined);
}

// An array (start, end, value) whose positions are whole numbers that fit in 64 bits.
bool is_run_item(const QJsonValue &item)
{
    const QJsonArray fields = item.toArray();
    const auto position = [](const QJsonValue &v) {
        const double d = v.toDouble();
        return v.isDouble() && std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 0x1p63;
    };
    return item.isArray() && fields.size() == 3 && position(fields[0]) && position(fields[1]);
}

void check_runs(const QString &plain, const QJsonValue &value)
{
    const qsizetype n = plain.toUcs4().size();
    for (const ValueKinds kinds :
         {ValueKinds(ValueKind::Text), ValueKinds(ValueKind::Number), ValueKinds(ValueKind::Map), ValueKinds(0xF)}) {
        for (const StoredRun &run : valid_runs(value, n, kinds))
            require(run.start >= 0 && run.start < run.end && run.end <= n);
    }
    for (const SizeRun &run : valid_size_runs(value, n))
        require(snap_size(run.value) <= run.value + 0.0005);

    const auto check_spec = [](const QJsonValue &spec) {
        if (const std::optional<ParaSpec> clean = clean_para_spec(spec)) {
            const double before = clean->value(QLatin1StringView("before")).toDouble();
            const double after = clean->value(QLatin1StringView("after")).toDouble();
            require(before >= 0 && before <= 1584 && after >= 0 && after <= 1584);
        }
    };
    check_spec(value);
    const QJsonArray items = value.toArray();
    for (const QJsonValue item : items) {
        check_spec(item);
        if (item.isArray() && item.toArray().size() == 3)
            check_spec(item.toArray().at(2));
    }
    require(line_para_specs(plain, value).size() == plain.count(u'\n') + 1);
    const QStringList lines = plain.split(u'\n');
    require(spaced_lines(lines, value).size() == lines.size());

    // Shift the list along splices that swap every "\n" for two code points.
    QList<detail::Splice> splices;
    qsizetype index = 0;
    for (const uint c : plain.toUcs4()) {
        if (c == '\n')
            splices.append({index, index + 1, 2});
        ++index;
    }
    const std::optional<QList<QJsonArray>> moved =
        detail::move_run_lists({items, {}}, {detail::SpliceMap(plain, splices)});
    if (!moved) {
        require(std::any_of(items.begin(), items.end(), [](const QJsonValue &item) { return !is_run_item(item); }));
        return;
    }
    require(moved->size() == 2 && (*moved)[0].size() == items.size() && (*moved)[1].isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool utf16 = data[0] & 0x01;
    const char *body = reinterpret_cast<const char *>(data + 1);
    const size_t body_size = size - 1;
    const char *zero = utf16 ? nullptr : static_cast<const char *>(std::memchr(body, 0, body_size));
    const size_t text_size = zero ? size_t(zero - body) : body_size;
    const QString text = text_of(body, text_size, utf16);

    check_codec(text);
    if (zero) {
        const QByteArray json(zero + 1, qsizetype(body_size - text_size - 1));
        const QJsonDocument doc = QJsonDocument::fromJson(json);
        const QJsonValue value = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
        check_runs(decode_runs(text).plain, value);
    }
    return 0;
}
