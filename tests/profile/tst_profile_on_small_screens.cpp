// The profile window is at least 700 points tall, taller than the room on a laptop screen at 150 %
// (1280 x 720 points); there it opens as tall as the room, with Save and the logout link inside
// it, and on a screen with room for it at its own size. Where even its fields do not fit (1366 x 768
// at 125 %), it opens as tall as the room and its form scrolls to Save and the logout link.
#include "laptop_screens.h"
#include "profile_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <memory>

using namespace testing_screens;

namespace {

// The profile window over a host window on the named screen, shown.
std::unique_ptr<profile::ProfileWindow> shown_on(const QString &screen, QWidget &host)
{
    place_on(host, screen);
    auto window = std::make_unique<profile::ProfileWindow>(sample_profile(), &host);
    window->show();
    return window;
}

} // namespace

class TestProfileOnSmallScreens : public QObject {
    Q_OBJECT

private slots:
    void the_profile_opens_within_the_screen_data()
    {
        add_size_per_screen(QSize(430, 680), QSize(430, 700), QSize(430, 700), QSize(430, 700));
    }
    void the_profile_opens_within_the_screen()
    {
        QFETCH(QString, screen);
        QFETCH(QSize, size);
        ProfileEnvironment env;
        QWidget host;
        const auto window = shown_on(screen, host);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->size(), size);
        for (const char *control : {"Header", "countryCombo", "SaveButton", "LogoutLabel"})
            QVERIFY2(wholly_inside(window->findChild<QWidget *>(QLatin1String(control)), window.get()), control);
        // Nothing to scroll where the window has its own size or near it.
        QVERIFY(!window->findChild<QScrollArea *>()->verticalScrollBar()->isVisible());
    }

    // The user turns the wheel down the form, over the country chooser on the way, and finds Save
    // and the logout link at its end; the country stays as it was. Beside the scroll bar every
    // label of the form is still whole, in every language.
    void the_form_scrolls_on_a_short_screen_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *code : {"en", "dk", "es", "fr", "it"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    void the_form_scrolls_on_a_short_screen()
    {
        QFETCH(QString, code);
        ProfileEnvironment env;
        env.set_language(code);
        QWidget host;
        const auto window = shown_on(AT_125, host);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const int room = screen_named(AT_125)->availableSize().height();
        QVERIFY2(window->height() <= room - 30, qPrintable(QString::number(window->height())));
        QVERIFY(wholly_inside(window->findChild<QWidget *>(QStringLiteral("Header")), window.get()));

        auto *scroll = window->findChild<QScrollArea *>();
        QScrollBar *bar = scroll->verticalScrollBar();
        QTRY_VERIFY(bar->isVisible() && bar->maximum() > 0);
        auto *country = window->findChild<QComboBox *>(QStringLiteral("countryCombo"));
        const QString chosen = country->currentText();
        QVERIFY(!chosen.isEmpty());
        const QPointF middle = QRectF(country->rect()).center();
        QWheelEvent down(middle, country->mapToGlobal(middle), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(country, &down);
        QCOMPARE(country->currentText(), chosen);
        QVERIFY(bar->value() > 0);

        QWidget *body = scroll->widget();
        QVERIFY(body->width() <= scroll->viewport()->width());
        for (QLabel *label : body->findChildren<QLabel *>()) {
            if (label->isVisible() && !label->wordWrap())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(label->text()));
        }

        bar->setValue(bar->maximum());
        for (const char *control : {"SaveButton", "LogoutLabel"}) {
            QWidget *widget = window->findChild<QWidget *>(QLatin1String(control));
            QVERIFY2(scroll->viewport()->rect().contains(
                         QRect(widget->mapTo(scroll->viewport(), QPoint(0, 0)), widget->size())),
                     control);
            QVERIFY2(wholly_inside(widget, window.get()), control);
        }

        // From the top, Tab leads field by field to Save, and the form follows it there.
        bar->setValue(0);
        auto *save = window->findChild<QPushButton *>(QStringLiteral("SaveButton"));
        window->findChild<QWidget *>(QStringLiteral("first_name_field"))->setFocus();
        for (int step = 0; step < 20 && !save->hasFocus(); ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(save->hasFocus());
        QVERIFY(
            scroll->viewport()->rect().contains(QRect(save->mapTo(scroll->viewport(), QPoint(0, 0)), save->size())));
    }
};

LAPTOP_SCREENS_TEST_MAIN(TestProfileOnSmallScreens)

#include "tst_profile_on_small_screens.moc"
