// Feeds the Word road arbitrary bodies, protected as the routing protects them, with one Word
// member made to fail: the road must never crash or throw, must leave the document as it was when
// it says false, and must leave the text around the insertion alone.
//
// Input: a byte naming the member that fails (or none), a byte for its n-th access, the text
// (UTF-8), a zero byte, then a JSON array [font_runs, size_runs, link_runs, para_runs].

#include "office/com_access.h"
#include "office/word_paste.h"

#include <glyphrun/line_breaks.h>
#include <platform_fakes/fake_office.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <cstring>

using namespace platform;
using namespace platform::fake;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const char *const kMembers[] = {"Text",  "Font",           "Size",       "Name",          "Bold",
                                "Range", "ParagraphFormat", "Paragraphs", "ListFormat",    "Styles",
                                "Add",   "Duplicate",       "Delete",     "Hyperlinks",    "InlineShapes",
                                "Start", "ActiveDocument",  "Options",    "SpaceBefore",   "LineSpacing"};

QJsonArray item(const QJsonArray &lists, int i)
{
    return lists.at(i).toArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t member = data[0];
    const int nth = 1 + data[1] % 16;
    const char *bytes = reinterpret_cast<const char *>(data + 2);
    const std::size_t rest = size - 2;
    const char *zero = static_cast<const char *>(std::memchr(bytes, 0, rest));
    const std::size_t text_len = zero ? std::size_t(zero - bytes) : rest;
    QJsonArray lists;
    if (zero)
        lists = QJsonDocument::fromJson(QByteArray(zero + 1, qsizetype(rest - text_len - 1))).array();

    const glyphrun::SnippetBody stored{QString::fromUtf8(bytes, qsizetype(text_len)), item(lists, 0), item(lists, 1),
                                       item(lists, 2), item(lists, 3)};
    // Run items that protection cannot move reach the road unprotected: it must cope with any body.
    const glyphrun::SnippetBody body = glyphrun::protect_line_breaks_ex(stored, false).value_or(stored);

    auto recorder = std::make_shared<Recorder>();
    if (member < std::size(kMembers))
        recorder->fail(kMembers[member], nth);
    FakeAutomation com(recorder);
    const Text before = u"Before\r";
    const Text after = u"\rAfter\r";
    FakeWord word(recorder, before + after, std::int64_t(before.size()));
    word.install(com);
    hotkeys::reset_com_thread_state();

    const bool written = hotkeys::word_com_rich_paste(com, body, 0);
    const Text &text = word.text();
    require(text.size() >= before.size() + after.size());
    require(text.compare(0, before.size(), before) == 0);
    require(text.compare(text.size() - after.size(), after.size(), after) == 0);
    if (!written)
        require(text == before + after);
    else
        require(member < std::size(kMembers) || !recorder->writes().empty());
    return 0;
}
