// The body being edited as plain text, as the user reads it: emoji pictures as their characters,
// separator lines as the stored separator line, styled letters as plain ones.
#include "document/body_load.h"
#include "document/separators.h"
#include "editor/smart_paste_text_edit.h"
#include "emoji/emoji_images.h"
#include "shellview/body_text.h"

#include <glyphrun/codec.h>
#include <glyphrun/separators.h>

#include <QTest>
#include <QTextBlock>
#include <QTextImageFormat>

using glyphrun::SEPARATOR_LINE;
using namespace shellview;

class TestBodyText : public QObject {
    Q_OBJECT

private slots:
    // Stored bodies loaded into the editor, read back.
    void loaded_body_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        const QString smile = QStringLiteral("\U0001F600");
        const QString thumb = QStringLiteral("\U0001F44D\U0001F3FD");
        QTest::newRow("emoji pictures keep their code points")
            << u"Hi "_qs + smile + u" and "_qs + thumb + u"!"_qs << u"Hi "_qs + smile + u" and "_qs + thumb + u"!"_qs;
        QTest::newRow("neighbouring identical pictures") << smile + smile + smile << smile + smile + smile;
        QTest::newRow("separator line") << u"above\n"_qs + SEPARATOR_LINE + u"\nbelow"_qs
                                        << u"above\n"_qs + SEPARATOR_LINE + u"\nbelow"_qs;
        QTest::newRow("short rule reads as the stored line")
            << u"above\n\u2500\u2500\u2500\nbelow"_qs << u"above\n"_qs + SEPARATOR_LINE + u"\nbelow"_qs;
        QTest::newRow("separator at both ends")
            << SEPARATOR_LINE + u"\nmiddle\n"_qs + SEPARATOR_LINE << SEPARATOR_LINE + u"\nmiddle\n"_qs + SEPARATOR_LINE;
        QTest::newRow("styled letters read plain")
            << glyphrun::encode_run(u"Bold"_qs, true) + u' ' + glyphrun::encode_run(u"under"_qs, false, false, true)
            << u"Bold under"_qs;
        QTest::newRow("soft line break") << u"one\u2028two"_qs << u"one\ntwo"_qs;
        QTest::newRow("no-break space") << u"10\u00a0km"_qs << u"10 km"_qs;
        QTest::newRow("empty body") << QString() << QString();
    }

    void loaded_body()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        SmartPasteTextEdit editor;
        set_body_field_from_encoded(&editor, {stored});
        QCOMPARE(readable_body_text(&editor), read);
    }

    // A separator block that holds text reads as the store writes it: the text, then the line.
    void separator_block_holding_text()
    {
        SmartPasteTextEdit editor;
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("a\nb"));
        QTextCursor second(editor.document()->findBlockByNumber(1));
        set_separator(second, true);
        QCOMPARE(readable_body_text(&editor), u"a\nb\n"_qs + SEPARATOR_LINE);
    }

    // A picture that is no emoji has no text to give.
    void other_pictures_stay_object_characters()
    {
        SmartPasteTextEdit editor;
        QTextCursor cursor(editor.document());
        cursor.insertText(QStringLiteral("x"));
        QTextImageFormat image;
        image.setName(QStringLiteral("photo.png"));
        cursor.insertImage(image);
        insert_emoji_image(cursor, QStringLiteral("\U0001F600"), 12, 1.0);
        QCOMPARE(readable_body_text(&editor), u"x\ufffc\U0001F600"_qs);
    }
};

QTEST_MAIN(TestBodyText)
#include "tst_body_text.moc"
