// Inline emoji pictures drawn on a real X display (Xvfb): the body editor shows a body with
// emoji at 12 and 24 points as pictures of their sizes, and emoji sequences as one picture each.
// The screenshots are saved next to the test for a person to look at: emoji_screenshot.png and
// emoji_sequences_screenshot.png.
#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextLayout>
#include <glyphrun/code_points.h>

#include "body_fixture.h"
#include "private_x_server.h"
#include "document/body_load.h"
#include "common/constants.h"
#include "emoji/emoji_images.h"
#include "editor/smart_paste_text_edit.h"

using namespace shellview;

namespace {

// Pixels that are clearly coloured (not grey, not transparent): a colour emoji was drawn.
int coloured_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 128 && c.hsvSaturation() > 100)
                ++count;
        }
    }
    return count;
}

// Pixels that are clearly drawn (the family is grey).
int drawn_pixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).alpha() > 128;
    }
    return count;
}

} // namespace

class TestEmojiScreenshot : public QObject {
    Q_OBJECT

private slots:
    void emoji_show_as_pictures_of_their_size()
    {
        SmartPasteTextEdit editor;
        editor.resize(420, 160);
        const QString text = u"Small \U0001F600 and big \U0001F680 \u2764\uFE0F"_qs;
        set_body_field_from_encoded(&editor, {text, {}, runs("[[16, 20, 24]]"), {}, {}});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        struct Expected {
            QString name;
            double size;
            int box;
        };
        const QList<Expected> expected{{u"emojiimg://1f600-18"_qs, 12, 18},
                                       {u"emojiimg://1f680-36"_qs, 24, 36},
                                       {u"emojiimg://2764-fe0f-36"_qs, 24, 36}};
        QList<QTextImageFormat> found;
        for (auto it = editor.document()->begin().begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                found.append(it.fragment().charFormat().toImageFormat());
        }
        QCOMPARE(found.size(), expected.size());
        for (qsizetype i = 0; i < found.size(); ++i) {
            QCOMPARE(found[i].name(), expected[i].name);
            QCOMPARE(found[i].width(), double(expected[i].box));
            QCOMPARE(found[i].height(), double(expected[i].box));
            QCOMPARE(found[i].doubleProperty(EMOJI_SIZE_PROP), expected[i].size);
            const QPixmap pm = editor.document()
                                   ->resource(QTextDocument::ImageResource, QUrl(expected[i].name))
                                   .value<QPixmap>();
            QCOMPARE(pm.deviceIndependentSize(), QSizeF(expected[i].box, expected[i].box));
            QVERIFY2(coloured_pixels(pm.toImage()) > expected[i].box, qPrintable(expected[i].name));
        }

        const QImage shot = editor.viewport()->grab().toImage();
        const QString path = QDir::current().filePath(QStringLiteral("emoji_screenshot.png"));
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));
        // Three colour pictures reach the screen.
        QVERIFY(coloured_pixels(shot) > 18 * 18 / 4 + 2 * 36 * 36 / 4);
    }

    // A skin tone, a profession, a family, a flag, a keycap and a joined heart on a line of 12
    // and a line of 20 points: six pictures a line, each on the line of its text.
    void sequences_show_as_one_picture_each()
    {
        SmartPasteTextEdit editor;
        editor.resize(460, 140);
        const QString line = u"Team \U0001F44D\U0001F3FD \U0001F469\u200D\U0001F4BB "
                             u"\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466 \U0001F1E9\U0001F1F0 "
                             u"1\uFE0F\u20E3 \u2764\uFE0F\u200D\U0001F525 done"_qs;
        const qsizetype line_length = glyphrun::code_point_count(line);
        const QJsonArray big{QJsonValue(QJsonArray{line_length + 1, 2 * line_length + 1, 20})};
        set_body_field_from_encoded(&editor, {line + u'\n' + line, {}, big, {}, {}});
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        const QImage shot = editor.viewport()->grab().toImage();
        const QString path = QDir::current().filePath(QStringLiteral("emoji_sequences_screenshot.png"));
        QVERIFY(shot.save(path));
        qInfo("screenshot: %s", qPrintable(path));

        for (const QTextBlock &block : {editor.document()->firstBlock(), editor.document()->lastBlock()}) {
            QCOMPARE(block.text().count(QChar::ObjectReplacementCharacter), 6);
            QCOMPARE(block.layout()->lineCount(), 1);
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat picture = it.fragment().charFormat().toImageFormat();
                if (!picture.isValid())
                    continue;
                const QPixmap pm =
                    editor.document()->resource(QTextDocument::ImageResource, QUrl(picture.name())).value<QPixmap>();
                QVERIFY2(drawn_pixels(pm.toImage()) > picture.width(), qPrintable(picture.name()));
            }
        }
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEmojiScreenshot>(argc, argv);
}

#include "tst_emoji_screenshot.moc"
