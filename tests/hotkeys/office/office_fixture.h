#pragma once
// Shared pieces of the Office road tests: snippet bodies, run lists, the fake Word and a
// recording stand-in for the insertion's services.

#include "office_roads.h"
#include "office/com_access.h"

#include <glyphrun/codec.h>
#include <platform_fakes/fake_office.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <algorithm>

namespace office_test {

using namespace platform;
using namespace platform::fake;

inline QJsonArray run(qsizetype start, qsizetype end, const QJsonValue &value)
{
    return QJsonArray{start, end, value};
}

// A stored run list of the given runs (a QList, because a QJsonArray braced around one array
// would copy that array instead of holding it).
inline QJsonArray runs(const QList<QJsonArray> &items)
{
    QJsonArray list;
    for (const QJsonArray &item : items)
        list.append(item);
    return list;
}

inline glyphrun::SnippetBody body_of(const QString &plain, const QList<glyphrun::StyleRun> &styles = {},
                                     const QList<QJsonArray> &fonts = {}, const QList<QJsonArray> &sizes = {},
                                     const QList<QJsonArray> &links = {}, const QList<QJsonArray> &paras = {})
{
    return {glyphrun::encode_runs(plain, styles), runs(fonts), runs(sizes), runs(links), runs(paras)};
}

inline QString qtext(const Text &text)
{
    return QString::fromStdU16String(text);
}

inline QStringList qlines(const std::vector<std::string> &lines)
{
    QStringList out;
    for (const std::string &line : lines)
        out.append(QString::fromStdString(line));
    return out;
}

// The writes (puts and calls) whose text contains needle.
inline QStringList writes_with(const Recorder &recorder, const QString &needle)
{
    QStringList out;
    for (const QString &line : qlines(recorder.writes())) {
        if (line.contains(needle))
            out.append(line);
    }
    return out;
}

// Word with an empty document, reachable as the running application and behind window 7.
struct WordFixture {
    static constexpr WindowHandle body_window = 7;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FakeAutomation com{recorder};
    FakeWord word;

    explicit WordFixture(Text text = Text(), std::int64_t cursor = 0) : word(recorder, std::move(text), cursor)
    {
        hotkeys::reset_com_thread_state();
        word.install(com, body_window);
    }
    QString text() const { return qtext(word.text()); }
    // The first index of needle in the document, in UTF-16 units.
    std::size_t at(const QString &needle) const
    {
        const qsizetype i = text().indexOf(needle);
        if (i < 0)
            qFatal("not in the document: %s", qPrintable(needle));
        return std::size_t(i);
    }
};

// What the insertion offers the roads, recorded.
class RecordingServices final : public hotkeys::RoadServices {
public:
    bool host = true;
    bool clipboard_works = true;
    bool keys_work = true;
    QStringList events;

    bool has_host_window() const override { return host; }
    bool set_rich_clipboard(const glyphrun::SnippetBody &body) override
    {
        events.append(QStringLiteral("clipboard:") + body.encoded_text);
        return clipboard_works;
    }
    bool send_paste() override
    {
        events.append(QStringLiteral("keys:ctrl+v"));
        return keys_work;
    }
};

} // namespace office_test
