// One character typed into the body editor of the main window, with everything a keystroke
// sets off there (the key filter's undo step, the counters, the link pass, the toolbar state),
// beside the same keystroke in a bare QTextEdit holding the same text. Goal: under 4 ms per
// keystroke at 2,000 lines, and a cost that grows no faster than the body.
#include "bench_window.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextEdit>

namespace {

// A body of plain, bullet and numbered lines with an address now and then, and blank lines.
QString body_text(int lines)
{
    static const QStringList kinds{
        QStringLiteral("Thanks for the call today, here is what we agreed on in the meeting."),
        QStringLiteral("\u2022 Kick-off on Monday at 10:00 with the whole team"),
        QStringLiteral("1. Draft proposal by Friday, see www.example.com/notes for the details"),
        QString(),
    };
    QStringList out;
    for (int i = 0; i < lines; ++i)
        out << kinds[i % kinds.size()];
    return out.join(u'\n');
}

void key(QTextEdit *editor, QEvent::Type type, Qt::Key code, const QString &text)
{
    QKeyEvent event(type, code, Qt::NoModifier, text);
    QCoreApplication::sendEvent(editor, &event);
}

// Caret at the end of the middle line; each round times one typed "x", then takes it back.
void type_in_the_middle(benchmark::State &state, QTextEdit *editor)
{
    QTextCursor caret(editor->document()->findBlockByNumber(editor->document()->blockCount() / 2));
    caret.movePosition(QTextCursor::EndOfBlock);
    editor->setTextCursor(caret);
    QCoreApplication::processEvents();
    for (auto _ : state) {
        key(editor, QEvent::KeyPress, Qt::Key_X, QStringLiteral("x"));
        state.PauseTiming();
        key(editor, QEvent::KeyRelease, Qt::Key_X, QStringLiteral("x"));
        key(editor, QEvent::KeyPress, Qt::Key_Backspace, QString());
        key(editor, QEvent::KeyRelease, Qt::Key_Backspace, QString());
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_KeystrokeInBodyEditor(benchmark::State &state)
{
    BenchWindow window;
    window._build_ui();
    window.show();
    window._set_body_field_from_encoded({body_text(int(state.range(0))), {}, {}, {}, {}});
    window.bodyField->setFocus();
    type_in_the_middle(state, window.bodyField);
}

void BM_KeystrokeInBareTextEdit(benchmark::State &state)
{
    QTextEdit editor;
    editor.resize(900, 600);
    editor.show();
    editor.setPlainText(body_text(int(state.range(0))));
    editor.setFocus();
    type_in_the_middle(state, &editor);
}

} // namespace

BENCHMARK(BM_KeystrokeInBodyEditor)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeystrokeInBareTextEdit)->Arg(200)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);
