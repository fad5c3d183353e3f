// The AI panel on a real X display (Xvfb) in both themes, styled by the application style sheet
// as the program styles it: the General tab with the translation picker open, the Librarian tab with
// a suggestion, and the chat while an answer streams in and once it is done. Checks what a person
// would see (texts at a contrast of at least 4.5:1, a visible focus ring on whatever takes the
// focus, nothing cut off) and saves panel_<view>_<theme>.png next to the test.
#include "card/action_row.h"
#include "contrast.h"
#include "loopback_http_server.h"
#include "panel_fixture.h"
#include "private_x_server.h"
#include "resources/resource_root.h"
#include "resources/style_sheet.h"
#include "stream_chunks.h"
#include "window/panel_palette.h"

#include <musecore/gemini_engine.h>

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

using loopback::Reply;
using musedeck::AIPanelWindow;

namespace {

QByteArray model_path(const QString &model)
{
    return "/v1beta/models/" + model.toUtf8() + ":streamGenerateContent";
}

QRect area_of(QWidget *panel, QWidget *widget)
{
    return QRect(widget->mapTo(panel, QPoint(0, 0)), widget->size());
}

// Widgets the user can see now: shown, and inside the part of the conversation in view.
bool on_screen(QWidget *panel, QWidget *widget)
{
    if (!widget->isVisible())
        return false;
    auto *scroll = named<QScrollArea>(panel, "AIScroll");
    if (!scroll->widget()->isAncestorOf(widget))
        return true;
    return area_of(panel, scroll->viewport()).contains(area_of(panel, widget));
}

} // namespace

class TestPanelScreenshots : public QObject {
    Q_OBJECT

    std::unique_ptr<PanelEnvironment> env_;
    std::unique_ptr<loopback::LoopbackHttpServer> server_;
    EditorStandIn editor_;
    std::unique_ptr<AIPanelWindow> panel_;

    void open(const QString &theme)
    {
        // The program's own style sheet and badge picture, beside a language-free resource root.
        server_.reset();
        env_.reset();
        const QString sheet = resources::app_style_sheet(theme == QStringLiteral("dark"));
        QVERIFY(!sheet.isEmpty());
        const QString badge = resources::resource_path(QStringLiteral("styles/img/AI.png"));
        env_ = std::make_unique<PanelEnvironment>();
        QDir(env_->root()).mkpath(QStringLiteral("styles/img"));
        QVERIFY(QFile::copy(badge, env_->root() + QStringLiteral("/styles/img/AI.png")));
        server_ = std::make_unique<loopback::LoopbackHttpServer>();
        env_->point_ai_at(server_->origin());
        qApp->setStyleSheet(sheet);
        editor_.body =
            QStringLiteral("Hi Anna,\n\nthanks for your order. It leaves our warehouse tomorrow.\n\nBest,\nTom");
        panel_ = editor_.open_panel(theme == QStringLiteral("dark"));
        panel_->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel_.get()));
        panel_->activateWindow(); // a bare X server has no window manager to do it
        QVERIFY(QTest::qWaitForWindowActive(panel_.get()));
    }

    // The conversation scrolls to what was just added a moment later: the Librarian's suggestion
    // by a timer of the card's, anything else by a delayed call of the panel's.
    bool scrolled_as_asked() const
    {
        const auto *librarian_scroll = panel_->findChild<QTimer *>(QStringLiteral("librarianScrollTimer"));
        if (librarian_scroll && librarian_scroll->isActive())
            return false;
        const QObjectList delayed_calls = QAbstractEventDispatcher::instance()->children();
        return std::none_of(delayed_calls.begin(), delayed_calls.end(),
                            [](const QObject *call) { return call->inherits("QSingleShotTimer"); });
    }

    QImage settle_and_shoot(const QString &view, const QString &theme)
    {
        QWidget *area = named(panel_.get(), "AIMsgArea");
        // Until the conversation has scrolled, and the area, the word-wrapped labels and the bubble
        // texts have grown to their text; a picture taken before then says so, so that a clipped
        // text found in it is explained.
        const bool settled = QTest::qWaitFor([this, area] {
            if (!scrolled_as_asked())
                return false;
            if (area->height() < area->heightForWidth(area->width()))
                return false;
            for (QLabel *label : panel_->findChildren<QLabel *>())
                if (label->isVisible() && label->wordWrap() && label->height() < label->heightForWidth(label->width()))
                    return false;
            for (QTextEdit *text : panel_->findChildren<QTextEdit *>(QStringLiteral("BubbleText")))
                if (text->isVisible() && text->height() < text->heightForWidth(text->width()))
                    return false;
            return true;
        });
        if (!settled)
            qWarning("the %s picture is taken before its texts have grown to their size", qPrintable(view));
        const QImage image = panel_->grab().toImage();
        const QString path = QDir::current().filePath(QStringLiteral("panel_%1_%2.png").arg(view, theme));
        image.save(path);
        qInfo("screenshot: %s", qPrintable(path));
        return image;
    }

    void check_contrast(const QImage &image, const QString &theme)
    {
        const auto readable = [&](QWidget *widget, const QColor &text, const QMargins &inset) {
            if (!on_screen(panel_.get(), widget))
                return;
            QRect region = area_of(panel_.get(), widget) - inset;
            const double ratio = text_contrast(text, image.copy(region));
            QVERIFY2(ratio >= 4.5,
                     qPrintable(QStringLiteral("%1 %2 \"%3\": %4")
                                    .arg(theme, widget->objectName(), widget->property("text").toString().left(30))
                                    .arg(ratio)));
        };
        for (QLabel *label : panel_->findChildren<QLabel *>()) {
            if (label->text().isEmpty() || label->objectName() == QStringLiteral("ActionRowEmoji")
                || label->objectName() == QStringLiteral("AIHeaderLabel"))
                continue;
            const bool disabled = !label->isEnabled();
            if (disabled)
                continue; // disabled rows are exempt, as every disabled control
            readable(label, label->palette().color(label->foregroundRole()), {});
        }
        for (QAbstractButton *button : panel_->findChildren<QAbstractButton *>())
            if (button->isEnabled())
                readable(button, button->palette().color(QPalette::ButtonText), QMargins(4, 4, 4, 4));
        for (QTextEdit *edit : panel_->findChildren<QTextEdit *>()) {
            const bool placeholder = edit->toPlainText().isEmpty();
            if (placeholder && edit->placeholderText().isEmpty())
                continue;
            readable(edit, edit->palette().color(placeholder ? QPalette::PlaceholderText : QPalette::Text),
                     QMargins(18, 4, 18, 4));
        }
        // The header's own colours.
        auto *header = named(panel_.get(), "AIHeaderLabel");
        const QImage behind = image.copy(area_of(panel_.get(), header));
        const bool dark = theme == QStringLiteral("dark");
        QVERIFY(text_contrast(musedeck::palette::header_title(dark), behind) >= 4.5);
        const double status = text_contrast(musedeck::palette::status(dark, true), behind);
        QVERIFY2(status >= 4.5, qPrintable(QString::number(status)));
        QVERIFY(contrast_ratio(musedeck::palette::status(dark, false), dominant_color(behind)) >= 4.5);
    }

    // Nothing cut off: word-wrapped labels and bubble texts are tall enough for their text, other labels and buttons
    // as wide as their text, and everything stays inside the window.
    void check_not_clipped()
    {
        const QRect window = panel_->rect();
        for (QLabel *label : panel_->findChildren<QLabel *>()) {
            if (!on_screen(panel_.get(), label) || label->text().isEmpty() || !label->pixmap().isNull())
                continue;
            const QString what = label->objectName() + QStringLiteral(" \"") + label->text().left(30) + "\"";
            if (label->wordWrap())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(what));
            else
                QVERIFY2(label->width() >= label->minimumSizeHint().width(), qPrintable(what));
            QVERIFY2(window.contains(area_of(panel_.get(), label)), qPrintable(what));
        }
        for (QTextEdit *text : panel_->findChildren<QTextEdit *>(QStringLiteral("BubbleText"))) {
            if (on_screen(panel_.get(), text))
                QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                         qPrintable(text->toPlainText().left(30)));
        }
        for (QAbstractButton *button : panel_->findChildren<QAbstractButton *>()) {
            if (!on_screen(panel_.get(), button))
                continue;
            const QString what = button->objectName() + QStringLiteral(" \"") + button->text() + "\"";
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(what));
            QVERIFY2(button->height() >= button->minimumSizeHint().height(), qPrintable(what));
            QVERIFY2(window.contains(area_of(panel_.get(), button)), qPrintable(what));
        }
    }

    // Every control that takes the focus by Tab or click looks different with it: at least a ring's
    // worth of pixels changes by 3:1 or more.
    void check_focus_rings(const QString &theme)
    {
        QList<QWidget *> focusable;
        for (QWidget *widget : panel_->findChildren<QWidget *>()) {
            // A text that only the mouse selects (a bubble's) takes the focus just to copy its
            // selection, as a selectable label does: the selection is what shows it.
            const auto *text = qobject_cast<QTextEdit *>(widget);
            const bool selectable_text = text && text->textInteractionFlags() == Qt::TextSelectableByMouse;
            const bool control = (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QAbstractScrollArea *>(widget)
                                  || qobject_cast<musedeck::ActionRow *>(widget))
                && !selectable_text;
            if (control && (widget->focusPolicy() & Qt::ClickFocus) && widget->isEnabled()
                && on_screen(panel_.get(), widget))
                focusable << widget;
        }
        QVERIFY(!focusable.isEmpty());
        for (QWidget *widget : focusable) {
            widget->setFocus();
            QTRY_VERIFY(widget->hasFocus());
            const QImage focused = panel_->grab(area_of(panel_.get(), widget)).toImage();
            widget->clearFocus();
            QTRY_VERIFY(!widget->hasFocus());
            const QImage unfocused = panel_->grab(area_of(panel_.get(), widget)).toImage();
            int changed = 0;
            for (int y = 0; y < focused.height(); ++y)
                for (int x = 0; x < focused.width(); ++x)
                    changed += contrast_ratio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3;
            QVERIFY2(changed >= 2 * (widget->height() + widget->width()),
                     qPrintable(QStringLiteral("%1 %2: %3 pixels").arg(theme, widget->objectName()).arg(changed)));
        }
    }

    void check_looks(const QString &view, const QString &theme)
    {
        const QImage image = settle_and_shoot(view, theme);
        check_contrast(image, theme);
        check_not_clipped();
        check_focus_rings(theme);
    }

private slots:
    void views_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    void views()
    {
        QFETCH(QString, theme);
        open(theme);

        // General, with the translation picker open below the rows.
        QList<musedeck::ActionRow *> rows = panel_->findChildren<musedeck::ActionRow *>();
        QTest::mouseClick(rows.value(3), Qt::LeftButton);
        check_looks(QStringLiteral("general"), theme);

        // Librarian with a suggestion on screen.
        for (const QString &model : musecore::MODELS)
            server_->set_reply(model_path(model),
                               Reply::event_stream({{stream_chunks::sse_event(
                                   {"<editor>Hi Anna,\n\nThank you for your order! It ships tomorrow.\n\nBest regards,"
                                    "\nTom</editor>"})}}));
        tab_button(panel_.get(), 3)->click();
        flush_deletions();
        QTest::mouseClick(panel_->findChildren<musedeck::ActionRow *>().value(0), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(card_of(panel_.get())->librarian_preview()->state(), QStringLiteral("result"), 20000);
        check_looks(QStringLiteral("librarian"), theme);

        // The chat while an answer streams in: its end waits until the picture is taken.
        loopback::Piece answer_end{
            stream_chunks::sse_event({"with a personal thank-you and end with an offer to help."})};
        answer_end.after_let_go = 1;
        for (const QString &model : musecore::MODELS)
            server_->set_reply(
                model_path(model),
                Reply::event_stream({{stream_chunks::sse_event({"Sure! A warmer version could start "})}, answer_end}));
        tab_button(panel_.get(), 0)->click();
        auto *input = named<musedeck::ChatInput>(panel_.get(), "AIInput");
        input->setPlainText(QStringLiteral("How could this sound friendlier?"));
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(bubbles_of(panel_.get()).value(1)->text().startsWith(QStringLiteral("Sure")), 20000);
        settle_and_shoot(QStringLiteral("streaming"), theme);
        server_->let_go();
        auto *send = named<QPushButton>(panel_.get(), "AISendBtn");
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 20000);

        // Done: that answer, a new body applied to the snippet, and a failure.
        for (const QString &model : musecore::MODELS)
            server_->set_reply(model_path(model),
                               Reply::event_stream({{stream_chunks::sse_event(
                                   {"ACTION: replace\nHi Anna,\n\nthank you so much for your order! It leaves our "
                                    "warehouse tomorrow, and I'll send you the tracking link as soon as it does.\n\n"
                                    "Warm regards,\nTom"})}}));
        input->setPlainText(QStringLiteral("Rewrite it that way"));
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 20000);
        for (const QString &model : musecore::MODELS)
            server_->set_reply(
                model_path(model),
                Reply::json(429, R"({"error": {"message": "Resource has been exhausted (e.g. check quota)."}})"));
        input->setPlainText(QStringLiteral("And a shorter one?"));
        QTest::keyClick(input, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY_WITH_TIMEOUT(send->isEnabled(), 20000);
        check_looks(QStringLiteral("chat"), theme);

        panel_.reset();
        qApp->setStyleSheet(QString());
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestPanelScreenshots>(argc, argv);
}

#include "tst_panel_screenshots.moc"
