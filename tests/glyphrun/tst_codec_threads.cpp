// The codec is called from the keyboard hook's thread and the GUI thread at once, without a
// lock: its tables and compiled expressions must be safe to share. Also run under TSan.

#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include "codec_test_support.h"

#include <QtTest>

#include <thread>
#include <vector>

using namespace glyphrun;
using codec_test::json;
using codec_test::u32;

class TestCodecThreads : public QObject {
    Q_OBJECT
private slots:
    void concurrentCallers();
};

// Four threads each decode the same encoded text 200 times and run the list, separator, spacing
// and paragraph helpers on it, comparing results with those computed first on the main thread.
void TestCodecThreads::concurrentCallers()
{
    const QString encoded = encode_runs(u32(U"1. caf\u00e9, \U0001F600 na\u00efve\n\u2022 item\n---"),
                                        {{0, 8, true, false, true}, {10, 20, false, true, false}});
    const QJsonValue paras = json(R"([[0,5,{"before":6,"line_pt":18}],[0,30,{"line":150}]])");
    const Decoded expected = decode_runs(encoded);

    // Each thread writes only its own slot, and the vector is read only after every thread has
    // joined, so the counters need no lock.
    std::vector<int> failures(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int k = 0; k < 200; ++k) {
                const Decoded decoded = decode_runs(encoded);
                const QStringList lines = encoded.split(u'\n');
                // The last line of the split text is the typed "---". The final check encodes the
                // decoded text again and expects it to decode to the same result.
                const bool ok = decoded == expected && is_list_line(decoded.plain)
                    && looks_like_typed_separator(lines.last()) && spaced_lines(lines, paras).first()
                    && line_para_specs(decoded.plain, paras).size() == 3
                    && decode_runs(encode_runs(decoded.plain, decoded.style_runs)) == expected;
                failures[size_t(t)] += ok ? 0 : 1;
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(failures, std::vector<int>(4, 0));
}

QTEST_APPLESS_MAIN(TestCodecThreads)
#include "tst_codec_threads.moc"
