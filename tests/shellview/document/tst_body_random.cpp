// Random bodies, well formed or not, load without failing, and a stored body settles: its
// second store and every later one are the same. (The first store may still differ from the
// second: a character with no letter of its own between two styled neighbours reads back in
// their style, so a space left plain between underlined words comes back underlined once, and
// a short rule that trimming bares becomes a full separator line.)
#include <QRandomGenerator>
#include <QTest>
#include <glyphrun/codec.h>

#include "body_fixture.h"
#include "shellview/body_load.h"
#include "shellview/body_store.h"
#include "editor/smart_paste_text_edit.h"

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

} // namespace

class TestBodyRandom : public QObject {
    Q_OBJECT

private slots:
    void stored_body_is_stable()
    {
        QRandomGenerator random(20261214);
        SmartPasteTextEdit editor;
        for (int round = 0; round < 200; ++round) {
            const QString text = random_text(random);
            const qsizetype length = glyphrun::decode_runs(text).plain.toUcs4().size();
            const glyphrun::SnippetBody input{text, random_runs(random, 0, length), random_runs(random, 1, length),
                                              random_runs(random, 2, length), random_runs(random, 3, length)};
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
};

QTEST_MAIN(TestBodyRandom)
#include "tst_body_random.moc"
