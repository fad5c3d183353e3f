#include "hotkeys/command_table.h"

#include <glyphrun/code_points.h>

#include <QChar>

#include <algorithm>
#include <iterator>
#include <vector>

namespace hotkeys {
namespace {

constexpr char32_t CAPITAL_SIGMA = 0x03A3;
constexpr char32_t SMALL_SIGMA = 0x03C3;
constexpr char32_t FINAL_SIGMA = 0x03C2;

// What casing looks through inside a word: marks, format characters, modifier letters and
// symbols, and the apostrophes, full stops and colons that may stand between letters.
bool is_case_ignorable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Format:
    case QChar::Letter_Modifier:
    case QChar::Symbol_Modifier: return true;
    default: break;
    }
    static constexpr char32_t WITHIN_WORDS[] = {0x0027, 0x002E, 0x003A, 0x00B7, 0x0387, 0x055F, 0x05F4, 0x2018, 0x2019,
                                                0x2024, 0x2027, 0xFE13, 0xFE52, 0xFE55, 0xFF07, 0xFF0E, 0xFF1A};
    return std::find(std::begin(WITHIN_WORDS), std::end(WITHIN_WORDS), c) != std::end(WITHIN_WORDS);
}

bool is_cased(char32_t c)
{
    return QChar::isLower(c) || QChar::isUpper(c) || QChar::isTitleCase(c);
}

// A capital sigma at i ends a word: a cased letter stands before it and none after it, with
// only characters casing looks through between.
bool ends_word(const std::vector<char32_t> &points, std::size_t i)
{
    std::size_t before = i;
    while (before > 0 && is_case_ignorable(points[before - 1]))
        --before;
    std::size_t after = i + 1;
    while (after < points.size() && is_case_ignorable(points[after]))
        ++after;
    return before > 0 && is_cased(points[before - 1]) && (after == points.size() || !is_cased(points[after]));
}

} // namespace

QString lower_cased(const QString &text)
{
    if (!text.contains(QChar(char16_t(CAPITAL_SIGMA))))
        return text.toLower();
    // toLower() works a character at a time, so the text is lowered the same way, sigma aside.
    std::vector<char32_t> points;
    std::vector<qsizetype> starts;
    for (qsizetype i = 0; i < text.size();) {
        starts.push_back(i);
        points.push_back(glyphrun::next_code_point(text, i));
    }
    starts.push_back(text.size());
    QString lowered;
    lowered.reserve(text.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (points[k] == CAPITAL_SIGMA)
            lowered += QChar(char16_t(ends_word(points, k) ? FINAL_SIGMA : SMALL_SIGMA));
        else
            lowered += text.sliced(starts[k], starts[k + 1] - starts[k]).toLower();
    }
    return lowered;
}

QString trigger_for(const QString &command)
{
    return lower_cased(command.startsWith(u'+') ? command : u'+' + command);
}

std::shared_ptr<const CommandTable> build_command_table(const QList<CommandEntry> &entries)
{
    auto table = std::make_shared<CommandTable>();
    table->reserve(entries.size());
    for (const CommandEntry &entry : entries) {
        if (entry.command.isEmpty() || entry.body.encoded_text.isEmpty())
            continue;
        table->insert(trigger_for(entry.command), entry.body);
    }
    return table;
}

} // namespace hotkeys
