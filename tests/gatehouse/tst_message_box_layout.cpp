// The sign-in windows' message boxes laid out as a person reads them: in every language, and with a
// service's reply of very long words, the text wraps inside the box, no line ends in the one-letter
// start of a word ("e-" of "e-mail"), and the box leaves the title bar room for its whole title.
#include "language_texts.h"
#include "message_box.h"
#include "password_windows.h"
#include "sign_in_fixture.h"

#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextLayout>

namespace {

struct BoxText {
    const char *title;
    const char *alert;
};

// Every box of the sign-in windows with a text from the language files.
constexpr BoxText LANGUAGE_BOXES[] = {
    {"missing_fields", "missing_fields"},
    {"invalid_credentials", "invalid_credentials"},
    {"login_error", "login_error"},
    {"login_successful", "login_successful"},
    {"forgot_password", "code_sent"},
    {"error", "reset_error"},
    {"warning", "password_mismatch"},
    {"reset_password", "reset_success"},
    {"error", "code_invalid"},
    {"register", "register_unavailable"},
};

// The lines of the label's text as the label breaks them at its width.
QStringList shown_lines(const QLabel &label)
{
    const QString text = label.text();
    QTextLayout layout(text, label.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(label.contentsRect().width());
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

} // namespace

class TestMessageBoxLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<SignInEnvironment> env_;

private slots:
    void initTestCase() { env_ = std::make_unique<SignInEnvironment>(); }
    void cleanupTestCase() { env_.reset(); }

    void text_and_title_fit_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        for (const char *code : {"en", "dk", "es", "fr", "it"}) {
            const auto lang = resources::LanguageTexts::of_language(QString::fromLatin1(code));
            for (const BoxText &box : LANGUAGE_BOXES) {
                QTest::addRow("%s %s", code, box.alert)
                    << code << lang.title(QString::fromLatin1(box.title)) << lang.alert(QString::fromLatin1(box.alert));
            }
        }
        // A service's refusal: its words may be of any length.
        const QString run = QString(195, QLatin1Char('A'));
        QTest::newRow("unbroken run") << "fr"
                                      << "Erreur" << QStringLiteral("Le service a répondu : %1 fin.").arg(run);
        QTest::newRow("only a run") << "en"
                                    << "Error" << QString(250, QChar(0x00E9));
        QTest::newRow("run with combining accents") << "en"
                                                    << "Error" << QStringLiteral("e\u0301").repeated(150);
        QTest::newRow("long address") << "en"
                                      << "Error"
                                      << QStringLiteral(
                                             "See https://accounts.example.test/help/reset-your-password-when-the-code-"
                                             "does-not-arrive-in-time-or-is-refused-by-the-service for help.");
        QTest::newRow("title wider than the screen") << "en" << QString(400, QLatin1Char('W')) << "No.";
        QTest::newRow("short text, long title") << "en"
                                                << "A title far longer than the message under it"
                                                << "No.";
    }

    void text_and_title_fit()
    {
        QFETCH(QString, code);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // The box over a sign-in dialog, styled by it as in use.
        gatehouse::ForgotPasswordWindow window(
            std::make_shared<const resources::LanguageTexts>(resources::LanguageTexts::of_language(code)));
        window.show();
        MessageBoxWatcher boxes;
        boxes.before_dismiss = [&](const QMessageBox &box) {
            const auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(label);
            const QStringList lines = shown_lines(*label);
            const QFontMetrics metrics(label->font());
            for (const QString &line : lines) {
                QVERIFY2(metrics.horizontalAdvance(line.trimmed()) <= label->contentsRect().width(), qPrintable(line));
                static const QRegularExpression one_letter_start(QStringLiteral("(^|\\W)\\w[-\u2010]$"));
                QVERIFY2(!one_letter_start.match(line.trimmed()).hasMatch(), qPrintable(line));
            }
            QVERIFY2(lines.size() * metrics.lineSpacing() <= label->contentsRect().height() + metrics.leading(),
                     qPrintable(QStringLiteral("%1 lines in %2 px").arg(lines.size()).arg(label->height())));
            QVERIFY(QRect(QPoint(0, 0), box.size()).contains(QRect(label->mapTo(&box, QPoint(0, 0)), label->size())));

            // The window manager sets the title in bold beside the window's icon and its minimise,
            // maximise and close buttons, each about as wide as the title bar is high.
            QFont bold = box.font();
            bold.setBold(true);
            const int control = box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &box);
            // Never wider than the screen, though, where OK would be out of reach.
            const int screen_width = box.screen()->availableGeometry().width();
            QVERIFY2(box.width() >= std::min(QFontMetrics(bold).horizontalAdvance(title) + 5 * control, screen_width),
                     qPrintable(QStringLiteral("box %1 px wide").arg(box.width())));
            QVERIFY(box.width() <= screen_width);
        };
        gatehouse::show_message(&window, QMessageBox::Warning, title, text);
        QCOMPARE(boxes.boxes.size(), 1);
        // What is shown is the text, word for word.
        QCOMPARE(boxes.boxes[0].text, text);
    }

    // A long address breaks where the language allows, at its hyphens and spaces, not inside a part.
    void a_long_address_breaks_at_its_hyphens()
    {
        gatehouse::ForgotPasswordWindow window(
            std::make_shared<const resources::LanguageTexts>(resources::LanguageTexts::of_language("fr")));
        window.show();
        MessageBoxWatcher boxes;
        boxes.before_dismiss = [&](const QMessageBox &box) {
            const QStringList lines = shown_lines(*box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
            QVERIFY(lines.size() > 1);
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                QVERIFY2(lines[i].endsWith(QLatin1Char('-')) || lines[i].endsWith(QLatin1Char(' ')),
                         qPrintable(lines[i]));
            }
        };
        gatehouse::show_message(&window, QMessageBox::Warning, QStringLiteral("Erreur"),
                                QStringLiteral("Adresse inconnue : jean-pierre.dupont-de-la-tour@exemple-de-domaine-"
                                               "tres-long.example.test n\u2019a pas de compte chez nous."));
        QCOMPARE(boxes.boxes.size(), 1);
    }
};

QTEST_MAIN(TestMessageBoxLayout)

#include "tst_message_box_layout.moc"
