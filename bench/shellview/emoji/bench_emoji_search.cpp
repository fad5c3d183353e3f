// A letter typed into the search field of the emoji picker that the main window's emoji button
// opens over the program's catalogue, up to the paint of its results: the first letter of a
// search ("a" matches most of the catalogue) and a second one ("s" then "m"), with the icons
// warmed up as the program does when its window shows. Goal: well under a frame (16 ms) per
// letter, and a cost that does not grow with the catalogue beyond the filtering.
#include "bench_window.h"
#include "emoji/emoji_catalogue.h"
#include "emoji/emoji_key_filter.h"
#include "emoji/emoji_picker.h"
#include "emoji/emoji_warm_up.h"
#include "first_paint.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

namespace {

using shellview::EmojiPicker;

void warm_up_icons(double dpr)
{
    QStringList emojis;
    for (const shellview::EmojiCategory &category : shellview::load_emoji_categories()) {
        for (const shellview::EmojiEntry &entry : category.emojis)
            emojis.append(entry.c);
    }
    QObject owner;
    auto *pass = new shellview::EmojiWarmUp(emojis, dpr, &owner);
    while (!pass->tick().isEmpty()) {}
}

void press(QWidget *field, Qt::Key key, const QString &text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &up);
}

Qt::Key key_of(QChar letter)
{
    return Qt::Key(Qt::Key_A + (letter.toLower().unicode() - u'a'));
}

// Runs the event loop until what it has queued is done: the picker settled after a letter.
void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The picker as the emoji button opens it, open for a second as before a user types, with the
// focus in its search field.
EmojiPicker *open_picker(BenchWindow &window)
{
    window._build_ui();
    window.show();
    warm_up_icons(window.devicePixelRatioF());
    window._tbEmoji->click();
    auto *picker = window.findChild<EmojiPicker *>();
    QElapsedTimer open;
    open.start();
    while (!open.hasExpired(1000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    picker->search_field()->setFocus();
    return picker;
}

// Each round types the search's last letter after the ones before it, and times that letter up
// to the paint of the results; Backspace then takes it back, untimed.
void BM_SearchLetter(benchmark::State &state, const char *search)
{
    const QString word = QString::fromLatin1(search);
    BenchWindow window;
    EmojiPicker *picker = open_picker(window);
    QLineEdit *field = picker->search_field();
    for (const QChar letter : word.chopped(1))
        press(field, key_of(letter), letter);
    settle();
    const QChar last = word.back();
    qsizetype shown = 0;
    for (auto _ : state) {
        press(field, key_of(last), last);
        bench_detail::PaintProbe probe;
        auto *page = qobject_cast<QScrollArea *>(picker->pages()->currentWidget());
        page->widget()->installEventFilter(&probe);
        while (!probe.painted)
            QCoreApplication::processEvents();
        state.PauseTiming();
        page->widget()->removeEventFilter(&probe);
        shown = picker->key_filter()->emoji_buttons().size();
        press(field, Qt::Key_Backspace, QString());
        settle();
        state.ResumeTiming();
    }
    state.counters["emoji_shown"] = double(shown);
    picker->close();
}
BENCHMARK_CAPTURE(BM_SearchLetter, first_letter, "a")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SearchLetter, second_letter, "sm")->Unit(benchmark::kMillisecond);

} // namespace
