// Random bodies, well formed or not, load without failing, and a stored body settles: what a
// store writes loads and stores back unchanged, byte for byte.
#include "body_fixture.h"
#include "document/body_load.h"
#include "document/body_store.h"
#include "editor/smart_paste_text_edit.h"

#include <glyphrun/codec.h>
#include <glyphrun/separators.h>
#include <glyphrun/unicode_space.h>

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

using namespace shellview;

namespace {

// Characters that stress the load: styled and accented letters, marks, line breaks of every
// kind, separators, list markers, emoji and their parts, spaces, object characters.
const char32_t ALPHABET[] = {
    U'a', U'b', U'Z', U'7', U' ', U'\n', U'\r', U'\t', 0x2029, 0x2028, 0x00A0, 0x0301, 0x0332, 0x0332, 0x00E9,
    0x1D5EE, 0x1D622, 0x1D7EC, 0x2500, 0x2500, 0x2022, U'.', U'-', 0x1F600, 0x1F44D, 0x1F3FD, 0x200D, 0xFE0F,
    0x2764, 0x00A9, 0xFFFC, 0x200B, 0xFEFF, 0xFDD0, 0x4E2D, 0x0645, 0xD800, 0xDC00};

QString random_text(QRandomGenerator &random)
{
    QString text;
    const int length = random.bounded(40);
    for (int i = 0; i < length; ++i) {
        const char32_t c = ALPHABET[random.bounded(int(std::size(ALPHABET)))];
        text += QString::fromUcs4(&c, 1);
    }
    if (random.bounded(4) == 0)
        text += QString(24, QChar(0x2500));
    return text;
}

QJsonValue random_value(QRandomGenerator &random, int kind)
{
    switch (random.bounded(8)) {
    case 0:
        return true;
    case 1:
        return QJsonValue();
    case 2:
        return random.bounded(3000) / 7.0;
    default:
        break;
    }
    switch (kind) {
    case 0:
        return QStringLiteral("Georgia");
    case 1:
        return random.bounded(200) / 4.0;
    case 2:
        return QStringLiteral("https://e.example");
    default:
        return QJsonObject{{"before", random.bounded(30)}, {"after", random.bounded(30)},
                           {"auto_after", random.bounded(2) == 0}, {"line", random.bounded(300)}};
    }
}

QJsonArray random_runs(QRandomGenerator &random, int kind, qsizetype length)
{
    QJsonArray runs;
    const int count = random.bounded(6);
    for (int i = 0; i < count; ++i) {
        const int start = random.bounded(int(length) + 3) - 1;
        const int end = start + random.bounded(12);
        if (random.bounded(10) == 0)
            runs.append(QJsonArray{start, end});
        else
            runs.append(QJsonArray{start, end, random_value(random, kind)});
    }
    return runs;
}

glyphrun::SnippetBody random_body(QRandomGenerator &random)
{
    const QString text = random_text(random);
    const qsizetype length = glyphrun::decode_runs(text).plain.toUcs4().size();
    return {text, random_runs(random, 0, length), random_runs(random, 1, length), random_runs(random, 2, length),
            random_runs(random, 3, length)};
}

// A rule with white space beside it on its line is text, until a store trims that white space
// away at an end of the body: the bared rule then loads as a separator, which keeps no
// formatting of its characters.
bool holds_spaced_rule(const glyphrun::SnippetBody &body)
{
    static const QRegularExpression line_break(QStringLiteral("[\\n\\r\\x{2029}\\x{FDD0}\\x{FDD1}]"));
    const QStringList lines = glyphrun::decode_runs(body.encoded_text).plain.split(line_break);
    return std::any_of(lines.cbegin(), lines.cend(), [](const QString &line) {
        return line.contains(QChar(0x2500)) && !glyphrun::is_separator_line(line)
            && glyphrun::is_separator_line(glyphrun::trimmed_unicode(line));
    });
}

} // namespace

class TestBodyRandom : public QObject {
    Q_OBJECT

private slots:
    void stored_body_is_stable()
    {
        QRandomGenerator random(20261214);
        SmartPasteTextEdit editor;
        for (int round = 0; round < 200; ++round) {
            const glyphrun::SnippetBody input = random_body(random);
            set_body_field_from_encoded(&editor, input);
            const glyphrun::SnippetBody once = encode_body_field(&editor);
            set_body_field_from_encoded(&editor, once);
            const glyphrun::SnippetBody twice = encode_body_field(&editor);
            set_body_field_from_encoded(&editor, twice);
            const glyphrun::SnippetBody thrice = encode_body_field(&editor);
            const QString report = (u"\n input:  "_qs + body_json(input) + u"\n once:   "_qs + body_json(once) +
                                           u"\n twice:  "_qs + body_json(twice) + u"\n thrice: "_qs + body_json(thrice));
            QVERIFY2(body_json(thrice) == body_json(twice), qPrintable(report));
        }
    }

    // What the first store writes is the body in the form the codec and the store give it: loaded
    // again it stores back identical, text and every run list.
    void canonical_body_stores_unchanged()
    {
        QRandomGenerator random(20261215);
        SmartPasteTextEdit editor;
        for (int round = 0; round < 120; ++round) {
            const glyphrun::SnippetBody input = random_body(random);
            if (holds_spaced_rule(input))
                continue;
            set_body_field_from_encoded(&editor, input);
            const glyphrun::SnippetBody canonical = encode_body_field(&editor);
            set_body_field_from_encoded(&editor, canonical);
            const glyphrun::SnippetBody again = encode_body_field(&editor);
            const QString report = (u"\n input:     "_qs + body_json(input) + u"\n canonical: "_qs
                                    + body_json(canonical) + u"\n again:     "_qs + body_json(again));
            QVERIFY2(body_json(again) == body_json(canonical), qPrintable(report));
        }
    }
};

QTEST_MAIN(TestBodyRandom)
#include "tst_body_random.moc"
