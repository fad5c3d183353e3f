// One long paragraph of web addresses in the body editor: pasting it, with everything the paste
// sets off (the links, the counters, the spacing), and one blink of the caret once it is shown.
// Goal: a paste that grows no faster than its text, and a blink that costs what the view shows.
#include "bench_window.h"

#include <benchmark/benchmark.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextEdit>

namespace {

QString addresses(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("see https://example.org/page/%1 for details").arg(i);
    return out.join(u' ');
}

void BM_PasteAddressParagraph(benchmark::State &state)
{
    BenchWindow window;
    window._build_ui();
    window.show();
    QGuiApplication::clipboard()->setText(addresses(int(state.range(0))));
    window.bodyField->setFocus();
    for (auto _ : state) {
        state.PauseTiming();
        window.bodyField->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window.bodyField->paste();
        QCoreApplication::processEvents();
    }
}

// What a blink of the caret costs: the view's repaint around the caret with the body shown.
void BM_CaretBlinkInAddressParagraph(benchmark::State &state)
{
    BenchWindow window;
    window._build_ui();
    window.show();
    window._set_body_field_from_encoded({addresses(int(state.range(0))), {}, {}, {}, {}});
    window.bodyField->setFocus();
    QCoreApplication::processEvents();
    QWidget *view = window.bodyField->viewport();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    const QRect caret = window.bodyField->cursorRect();
    for (auto _ : state) {
        QPainter painter(&image);
        view->render(&painter, caret.topLeft(), QRegion(caret.adjusted(-1, -1, 1, 1)));
    }
}

} // namespace

BENCHMARK(BM_PasteAddressParagraph)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_CaretBlinkInAddressParagraph)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
