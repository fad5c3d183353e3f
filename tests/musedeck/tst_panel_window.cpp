// The AI window without an AI service: its texts and their lookup, the header and its status, the
// theme, the painted wave, the error bubble of an engine that cannot start, Return on a focused
// button, closing, and the welcome card's fit in every language.
#include "card/action_row.h"
#include "panel_fixture.h"
#include "window/dotted_wave.h"

#include <musedeck/open_ai_panel.h>
#include <resources/resource_root.h>
#include <resources/style_sheet.h>

#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSignalSpy>

using musedeck::AIPanelWindow;

namespace {

// Pixels a button's text keeps free on either side, its border included.
constexpr int TEXT_ROOM = 10;

QString header_html(AIPanelWindow &panel)
{
    return named<QLabel>(&panel, "AIHeaderLabel")->text();
}

// The panel as the program shows it in a language: the labels of the program's language file and
// the application's style sheet of the theme, both read before the environment moves the resource
// root; shown at the size given.
struct StyledPanel {
    StyledPanel(const QString &code, bool dark, QSize size)
        : sheet(resources::app_style_sheet(dark)), labels(labels_of(code))
    {
        env.write_labels(labels);
        qApp->setStyleSheet(sheet);
        panel = editor.open_panel(dark);
        panel->resize(size);
        panel->show();
    }
    ~StyledPanel()
    {
        panel.reset();
        qApp->setStyleSheet({});
    }
    Q_DISABLE_COPY_MOVE(StyledPanel)

    static QJsonObject labels_of(const QString &code)
    {
        QFile language(resources::resource_path(QStringLiteral("data/%1.json").arg(code)));
        if (!language.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(language.readAll()).object().value("labels").toObject();
    }

    const QString sheet;
    const QJsonObject labels;
    PanelEnvironment env;
    EditorStandIn editor;
    std::unique_ptr<AIPanelWindow> panel;
};

} // namespace

class TestPanelWindow : public QObject {
    Q_OBJECT

private slots:
    void window_set_up()
    {
        PanelEnvironment env;
        QWidget parent;
        EditorStandIn editor;
        auto panel = editor.open_panel(true, &parent);
        QCOMPARE(panel->objectName(), QStringLiteral("AIPanelRoot"));
        QVERIFY(panel->isWindow());
        QVERIFY(!panel->isVisible());
        QVERIFY(!panel->testAttribute(Qt::WA_DeleteOnClose));
        QVERIFY(panel->testAttribute(Qt::WA_StyledBackground));
        QCOMPARE(panel->minimumSize(), QSize(420, 600));
        QCOMPARE(panel->size(), QSize(480, 740));
        QCOMPARE(panel->property("theme").toString(), QStringLiteral("dark"));
        for (const char *name : {"AIHeader", "AIBadge", "AIHeaderLabel", "AIClearBtn", "AIScroll", "AIMsgArea",
                                 "AIInputBar", "AIInput", "AISendBtn"})
            QVERIFY2(named(panel.get(), name), name);
        QCOMPARE(named<QLabel>(panel.get(), "AIHeaderLabel")->textFormat(), Qt::RichText);
        for (const char *name : {"AIClearBtn", "AISendBtn", "AIInput"})
            QCOMPARE(named(panel.get(), name)->focusPolicy(), Qt::ClickFocus);
        QCOMPARE(named(panel.get(), "AISendBtn")->minimumSize(), QSize(86, 40));
        QCOMPARE(named(panel.get(), "AISendBtn")->maximumHeight(), 40);
    }

    void english_without_a_language_file()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel();
        QCOMPARE(panel->windowTitle(), QStringLiteral("AI Assistant"));
        QCOMPARE(named<QPushButton>(panel.get(), "AIClearBtn")->text(), QStringLiteral("Clear"));
        QCOMPARE(named<QPushButton>(panel.get(), "AISendBtn")->text(), QStringLiteral("\u276F  Send"));
        QCOMPARE(named<musedeck::ChatInput>(panel.get(), "AIInput")->placeholderText(),
                 QStringLiteral("Ask me anything\u2026 (Ctrl+Enter to send)"));
        QVERIFY(header_html(*panel).contains(QStringLiteral(">\u25CF Offline</span>")));
    }

    void texts_from_the_language_file()
    {
        PanelEnvironment env;
        env.write_labels({{"musedeck_title", "KI-Assistent"},
                          {"ai_clear_btn", ""},
                          {"ai_send_btn", "Senden"},
                          {"ai_input_placeholder", "Frag mich\u2026"},
                          {"ai_status_offline", "<b>Aus</b> & weg"},
                          {"ai_tab_general", "Allgemein"}});
        EditorStandIn editor;
        auto panel = editor.open_panel();
        QCOMPARE(panel->windowTitle(), QStringLiteral("KI-Assistent"));
        QCOMPARE(named<QPushButton>(panel.get(), "AIClearBtn")->text(), QString());
        QCOMPARE(named<QPushButton>(panel.get(), "AISendBtn")->text(), QStringLiteral("\u276F  Senden"));
        QCOMPARE(named<musedeck::ChatInput>(panel.get(), "AIInput")->placeholderText(),
                 QStringLiteral("Frag mich\u2026"));
        QCOMPARE(tab_button(panel.get(), 0)->text(), QStringLiteral("\U0001F9ED  Allgemein"));
        // A label is text, never markup, in the header too.
        QVERIFY2(header_html(*panel).contains(QStringLiteral(">\u25CF &lt;b&gt;Aus&lt;/b&gt; &amp; weg</span>")),
                 qPrintable(header_html(*panel)));
        // The header's title stays English; only the window title is translated.
        QVERIFY(header_html(*panel).contains(QStringLiteral(">AI Assistant</span>")));
    }

    void offline_header_and_error_bubble_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("title_colour");
        QTest::addColumn<QString>("status_colour");
        QTest::newRow("dark") << true << "#FFFFFF"
                              << "#E05050";
        QTest::newRow("light") << false << "#17173A"
                               << "#C0392B";
    }

    void offline_header_and_error_bubble()
    {
        QFETCH(bool, dark);
        QFETCH(QString, title_colour);
        QFETCH(QString, status_colour);
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel(dark);
        QCOMPARE(header_html(*panel),
                 QStringLiteral("<span style=\"font-size:14px; font-weight:700; color:%1;\">AI Assistant</span>"
                                "&nbsp;&nbsp;<span style=\"font-size:11px; font-weight:600; color:%2;\">\u25CF "
                                "Offline</span>")
                     .arg(title_colour, status_colour));

        // The engine's failure comes first in the conversation, above the welcome card.
        auto *area = named(panel.get(), "AIMsgArea");
        const QList<musedeck::Bubble *> bubbles = bubbles_of(panel.get());
        QCOMPARE(bubbles.size(), 1);
        const QString expected = QStringLiteral("\u274C Could not initialise AI engine: No service configuration: %1 "
                                                "does not exist.")
                                     .arg(env.services_file());
        QCOMPARE(bubbles[0]->text(), expected);
        QCOMPARE(bubbles[0]->objectName(), QStringLiteral("BubbleAI"));
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QVERIFY(bubbles[0]->mapTo(area, QPoint()).y() < card_of(panel.get())->mapTo(area, QPoint()).y());
        QVERIFY(!bubbles[0]->isHidden());

        // Each send attempt tries again and shows its failure once more; the typed text stays.
        auto *input = named<musedeck::ChatInput>(panel.get(), "AIInput");
        input->setPlainText(QStringLiteral("Shorter please"));
        named<QPushButton>(panel.get(), "AISendBtn")->click();
        QCOMPARE(bubbles_of(panel.get()).size(), 2);
        QCOMPARE(input->toPlainText(), QStringLiteral("Shorter please"));
        QVERIFY(named<QPushButton>(panel.get(), "AISendBtn")->isEnabled());
    }

    void bubbles_hide_on_the_librarian_tab()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel();
        tab_button(panel.get(), 3)->click();
        musedeck::Bubble *first = bubbles_of(panel.get()).value(0);
        QVERIFY(first->isHidden());

        // A Librarian request that cannot start: its engine failure goes to the hidden chat, the
        // preview says the assistant is unavailable.
        auto *card = card_of(panel.get());
        QVERIFY(card->handle_librarian_free_text(QStringLiteral("Tidy it")));
        QCOMPARE(card->librarian_preview()->state(), QStringLiteral("error"));
        const QList<musedeck::Bubble *> bubbles = bubbles_of(panel.get());
        QCOMPARE(bubbles.size(), 2);
        QVERIFY(bubbles[1]->isHidden());

        tab_button(panel.get(), 1)->click();
        QVERIFY(!bubbles[0]->isHidden());
        QVERIFY(!bubbles[1]->isHidden());
        QVERIFY(!card->isHidden());
    }

    void theme_switch()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel(true);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        const QString dark_header = header_html(*panel);
        panel->set_theme(true);
        QCOMPARE(header_html(*panel), dark_header);
        QCOMPARE(panel->property("theme").toString(), QStringLiteral("dark"));

        panel->set_theme(false);
        QCOMPARE(panel->property("theme").toString(), QStringLiteral("light"));
        QVERIFY(header_html(*panel).contains(QStringLiteral("color:#17173A;\">AI Assistant")));
        QVERIFY(header_html(*panel).contains(QStringLiteral("color:#C0392B;")));
        panel->set_theme(true);
        QCOMPARE(header_html(*panel), dark_header);
    }

    void wave_dots_data()
    {
        QTest::addColumn<QRect>("area");
        QTest::addColumn<int>("rows");
        QTest::newRow("no height") << QRect(0, 64, 480, 0) << 0;
        QTest::newRow("lower than 8 px: one row at depth 0") << QRect(0, 64, 480, 7) << 1;
        QTest::newRow("conversation area") << QRect(0, 64, 480, 500) << 14; // zone 65 px, every 5 px
    }

    void wave_dots()
    {
        QFETCH(QRect, area);
        QFETCH(int, rows);
        const QList<musedeck::WaveDot> dots = musedeck::wave_dots(area);
        const int per_row = (area.right() - (area.left() + 3) + 4) / 5;
        QCOMPARE(dots.size(), rows * per_row);
        if (dots.isEmpty())
            return;
        // Faint at the top (alpha 8 to 20), strong at the bottom (46 to 105), rising to the right.
        for (const musedeck::WaveDot &dot : dots.mid(0, per_row))
            QVERIFY2(dot.alpha >= 8 && dot.alpha <= 20, qPrintable(QString::number(dot.alpha)));
        if (rows > 1)
            for (const musedeck::WaveDot &dot : dots.mid(dots.size() - per_row))
                QVERIFY2(dot.alpha >= 46 && dot.alpha <= 105, qPrintable(QString::number(dot.alpha)));
        QCOMPARE(dots.first().centre.x(), area.left() + 3.0);
        QVERIFY(dots[per_row - 1].centre.y() < dots.first().centre.y());
    }

    void wave_is_painted_behind_the_conversation()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel(false);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        const QImage image = panel->grab().toImage();
        auto *scroll = named(panel.get(), "AIScroll");
        const QRect band(scroll->geometry().left(), scroll->geometry().bottom() - 80, scroll->width(), 70);
        int purple = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                purple += c.blue() > c.green() + 20;
            }
        QVERIFY2(purple > 100, qPrintable(QString::number(purple)));
    }

    void return_clicks_the_focused_button()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel();
        panel->show();
        QVERIFY(QTest::qWaitForWindowActive(panel.get()));
        auto *clear = named<QPushButton>(panel.get(), "AIClearBtn");
        auto *send = named<QPushButton>(panel.get(), "AISendBtn");
        QSignalSpy cleared(clear, &QPushButton::clicked);
        QSignalSpy sent(send, &QPushButton::clicked);

        clear->setFocus();
        QTest::keyClick(clear, Qt::Key_Return);
        QTest::keyClick(clear, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
        QCOMPARE(cleared.size(), 2);
        QCOMPARE(bubbles_of(panel.get()).size(), 0); // Clear removed the error bubble

        send->setEnabled(false);
        send->setFocus();
        QTest::keyClick(send, Qt::Key_Return);
        QCOMPARE(sent.size(), 0);
    }

    void closing_hides_and_clears()
    {
        PanelEnvironment env;
        EditorStandIn editor;
        auto panel = editor.open_panel();
        QPointer<AIPanelWindow> alive(panel.get());
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        tab_button(panel.get(), 2)->click();
        QVERIFY(panel->close());
        flush_deletions();
        QVERIFY(alive);
        QVERIFY(!panel->isVisible());
        QVERIFY(bubbles_of(panel.get()).isEmpty());
        panel->show();
        QCOMPARE(card_of(panel.get())->active_tab(), QStringLiteral("general"));
        QCOMPARE(panel->findChildren<musedeck::WelcomeCard *>().size(), 1);
    }

    // The start program's AI button: one panel per main window, shown again after a close in the
    // window's current theme, and gone with the window.
    void the_host_opens_its_one_panel()
    {
        PanelEnvironment env;
        QPointer<AIPanelWindow> alive;
        {
            QWidget host;
            QString body = QStringLiteral("Body being edited");
            QStringList applied;
            QVERIFY(!musedeck::find_ai_panel(&host));
            AIPanelWindow *panel = musedeck::open_ai_panel(
                &host, [&body] { return body; }, [&applied](const QString &text) { applied << text; }, true);
            alive = panel;
            QCOMPARE(musedeck::find_ai_panel(&host), panel);
            QVERIFY(panel->isWindow());
            QVERIFY(panel->isVisible());
            QVERIFY(!host.isVisible());
            QVERIFY(header_html(*panel).contains(QStringLiteral("color:#FFFFFF;\">AI Assistant")));

            QVERIFY(panel->close());
            QCOMPARE(musedeck::open_ai_panel(&host, {}, {}, false), panel);
            QVERIFY(panel->isVisible());
            QVERIFY(header_html(*panel).contains(QStringLiteral("color:#17173A;\">AI Assistant")));
            QCOMPARE(host.findChildren<AIPanelWindow *>().size(), 1);
        }
        QVERIFY(!alive);
    }

    // The AI button brings back a panel the user minimized, as it was before: the button otherwise
    // seemed to do nothing.
    void the_host_brings_back_a_minimized_panel_data()
    {
        QTest::addColumn<bool>("maximized");
        QTest::newRow("normal size") << false;
        QTest::newRow("maximized") << true;
    }
    void the_host_brings_back_a_minimized_panel()
    {
        QFETCH(bool, maximized);
        PanelEnvironment env;
        QWidget host;
        AIPanelWindow *panel = musedeck::open_ai_panel(&host, {}, {}, false);
        QVERIFY(QTest::qWaitForWindowExposed(panel));
        const Qt::WindowStates before = maximized ? Qt::WindowMaximized : Qt::WindowNoState;
        panel->setWindowState(before | Qt::WindowMinimized);
        QVERIFY(panel->isMinimized());
        QCOMPARE(musedeck::open_ai_panel(&host, {}, {}, false), panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->windowState(), before);
    }

    // In every interface language the focus tabs, the rows and the Librarian preview's buttons lie
    // inside the conversation area at the width the panel opens with; in English also at its least
    // width. There is no horizontal scroll bar to reach what sticks out: the French "Bibliothécaire"
    // tab ran under the scroll bar and cut off the right edge of every row below it.
    void every_language_fits_the_panel_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("tab");
        for (const char *code : {"en", "dk", "es", "fr", "it"}) {
            QTest::addRow("%s general", code) << QString::fromLatin1(code) << 480 << 0;
            QTest::addRow("%s librarian", code) << QString::fromLatin1(code) << 480 << 3;
        }
        QTest::newRow("en general at the least width") << QStringLiteral("en") << 420 << 0;
        QTest::newRow("en librarian at the least width") << QStringLiteral("en") << 420 << 3;
    }
    void every_language_fits_the_panel()
    {
        QFETCH(QString, code);
        QFETCH(int, width);
        QFETCH(int, tab);
        StyledPanel styled(code, false, QSize(width, 740));
        QVERIFY(!styled.labels.isEmpty());
        const std::unique_ptr<AIPanelWindow> &panel = styled.panel;
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        // Clicked, so that it also wears its wider focus ring.
        QTest::mouseClick(tab_button(panel.get(), tab), Qt::LeftButton);
        flush_deletions();
        QWidget *area = named(panel.get(), "AIMsgArea");
        // The new rows show once the event loop has run.
        QTRY_VERIFY(!area->findChildren<musedeck::ActionRow *>().isEmpty()
                    && area->findChildren<musedeck::ActionRow *>().constFirst()->isVisible());
        QTRY_VERIFY(area->height() >= area->heightForWidth(area->width()));
        QWidget *view = named<QScrollArea>(panel.get(), "AIScroll")->viewport();
        int checked = 0;
        for (QWidget *widget : area->findChildren<QWidget *>()) {
            if (!widget->isVisible()
                || !(qobject_cast<QPushButton *>(widget) || qobject_cast<musedeck::ActionRow *>(widget)))
                continue;
            // As wide as it asks to be, focus ring included, even before the layout catches up.
            const int left = widget->mapTo(view, QPoint(0, 0)).x();
            const int right = left + std::max(widget->width(), widget->sizeHint().width());
            QVERIFY2(left >= 0 && right <= view->width(),
                     qPrintable(QStringLiteral("%1 \"%2\" spans %3 to %4 of %5")
                                    .arg(widget->objectName(), widget->property("text").toString())
                                    .arg(left)
                                    .arg(right)
                                    .arg(view->width())));
            ++checked;
        }
        QVERIFY(checked >= 6);
    }

    // The Send and Clear buttons show their word whole, with room on either side, in every
    // language and at the panel's least width: the French "Envoyer" filled the 86 px Send button
    // edge to edge.
    void every_language_fits_the_send_and_clear_buttons_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("dark");
        for (const char *code : {"en", "dk", "es", "fr", "it"}) {
            QTest::addRow("%s light", code) << QString::fromLatin1(code) << false;
            QTest::addRow("%s dark", code) << QString::fromLatin1(code) << true;
        }
    }
    void every_language_fits_the_send_and_clear_buttons()
    {
        QFETCH(QString, code);
        QFETCH(bool, dark);
        // At the panel's least size.
        StyledPanel styled(code, dark, QSize(420, 600));
        QVERIFY(!styled.labels.isEmpty());
        const std::unique_ptr<AIPanelWindow> &panel = styled.panel;
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        for (const char *name : {"AISendBtn", "AIClearBtn"}) {
            auto *button = named<QPushButton>(panel.get(), name);
            // Border and rounded corners take a few pixels on each side; the text keeps clear of them.
            const int room = button->width() - button->fontMetrics().horizontalAdvance(button->text());
            QVERIFY2(room >= 2 * TEXT_ROOM,
                     qPrintable(QStringLiteral("%1 \"%2\": %3 px wide, %4 px beside the text")
                                    .arg(QLatin1String(name), button->text())
                                    .arg(button->width())
                                    .arg(room)));
            QVERIFY2(panel->rect().contains(QRect(button->mapTo(panel.get(), QPoint(0, 0)), button->size())), name);
        }
        auto *send = named<QPushButton>(panel.get(), "AISendBtn");
        QCOMPARE(send->height(), 40);
        QVERIFY(send->width() >= 86);
        QVERIFY(named(panel.get(), "AIInput")->width() >= 200);
    }
};

QTEST_MAIN(TestPanelWindow)
#include "tst_panel_window.moc"
