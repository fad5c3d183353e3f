// The texts a caller hands the dialogs (often holding a snippet's or a group's name) are shown as
// written, whatever they look like.
#include "dialog_fixture.h"
#include "dialogs/app_alert.h"
#include "dialogs/app_input.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using dialogs::AppAlert;
using dialogs::AppInput;

namespace {

enum class Place { AlertTitle, AlertMessage, InputTitle, InputPrompt };

std::unique_ptr<QDialog> dialog_showing(Place place, const QString &text)
{
    const QString plain = QStringLiteral("Rename group");
    switch (place) {
    case Place::AlertTitle: return std::make_unique<AppAlert>(nullptr, QStringLiteral("question"), text, plain);
    case Place::AlertMessage: return std::make_unique<AppAlert>(nullptr, QStringLiteral("question"), plain, text);
    case Place::InputTitle: return std::make_unique<AppInput>(nullptr, text, plain);
    case Place::InputPrompt: return std::make_unique<AppInput>(nullptr, plain, text);
    }
    return nullptr;
}

QString label_name(Place place)
{
    return place == Place::AlertTitle || place == Place::InputTitle ? QStringLiteral("_title") : QStringLiteral("_msg");
}

} // namespace

class TestCallerTexts : public QObject {
    Q_OBJECT

    UserSettings settings_;
    QTemporaryDir folder_;

private slots:
    void places_data()
    {
        QTest::addColumn<Place>("place");
        QTest::newRow("alert title") << Place::AlertTitle;
        QTest::newRow("alert message") << Place::AlertMessage;
        QTest::newRow("input title") << Place::InputTitle;
        QTest::newRow("input prompt") << Place::InputPrompt;
    }

    // A name such as "<img src=/dev/zero>" was taken for a picture: the label read the file it
    // named, and /dev/zero froze the window while its memory grew without end. A picture that
    // can be read would have stood in the dialog at its own size.
    void a_picture_named_in_a_text_is_not_read_data() { places_data(); }

    void a_picture_named_in_a_text_is_not_read()
    {
        QFETCH(Place, place);
        const QString picture = folder_.filePath(QStringLiteral("tall.png"));
        QImage tall(40, 2000, QImage::Format_RGB32);
        tall.fill(Qt::red);
        QVERIFY(tall.save(picture));

        const std::unique_ptr<QDialog> dialog = dialog_showing(place, QStringLiteral("<img src=\"%1\">").arg(picture));
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        QVERIFY2(dialog->height() < 1000, qPrintable(QStringLiteral("%1 px high").arg(dialog->height())));
    }

    // Tags are not taken for formatting: a title or prompt "<i></i>" asks for the room of its
    // seven characters instead of vanishing, and "&lt;b&gt;" keeps its nine.
    void tags_are_shown_as_written_data()
    {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QString>("text");
        const QStringList texts{QStringLiteral("<i></i>"), QStringLiteral("&lt;b&gt;Sales&amp;co")};
        for (const QString &text : texts) {
            QTest::addRow("alert title, %s", qPrintable(text)) << Place::AlertTitle << text;
            QTest::addRow("input title, %s", qPrintable(text)) << Place::InputTitle << text;
            QTest::addRow("input prompt, %s", qPrintable(text)) << Place::InputPrompt << text;
        }
    }

    void tags_are_shown_as_written()
    {
        QFETCH(Place, place);
        QFETCH(QString, text);
        const std::unique_ptr<QDialog> dialog = dialog_showing(place, text);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        auto *label = dialog->findChild<QLabel *>(label_name(place));
        const int wide = label->sizeHint().width();
        QVERIFY2(wide >= label->fontMetrics().horizontalAdvance(text), qPrintable(QStringLiteral("%1 px").arg(wide)));
    }
};

QTEST_MAIN(TestCallerTexts)
#include "tst_caller_texts.moc"
