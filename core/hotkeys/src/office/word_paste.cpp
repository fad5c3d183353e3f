#include "word_paste.h"

#include "com_access.h"
#include "logging.h"
#include "paragraph_marks.h"
#include "real_lists.h"
#include "word_text.h"

#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/positions.h>
#include <glyphrun/runs.h>
#include <glyphrun/separators.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace hotkeys {

namespace {

using platform::AutomationError;
using platform::Object;
using platform::Text;
using platform::Value;

// Word's own list detection would turn a typed "1. " or "• " into a list as the text arrives.
const Text kListAutoFormats[] = {u"AutoFormatAsYouTypeApplyBulletedLists", u"AutoFormatAsYouTypeApplyNumberedLists"};

// Word's WdStoryType of the document's main text, the story that the document's Range counts in.
constexpr int kMainTextStory = 1;

// Word's WdLineSpacing values.
constexpr int kSingle = 0;
constexpr int kAtLeast = 3;
constexpr int kExactly = 4;
constexpr int kMultiple = 5;

// A paragraph style's format is the one way to get a detached ParagraphFormat to assign.
QString spacing_style_name()
{
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    return QStringLiteral("ZubSnippetsSpacing") + QString::number(ms);
}

struct Inserted {
    Object doc;
    qint64 start = 0;
    QString plain;
    QList<glyphrun::StyleRun> style_runs;
    QList<PlainLine> lines;
    qsizetype length = 0; // of plain, in code points
    QList<Strip> strips;

    // Word position of code-point index i, once list prefixes may have gone (a link may start
    // or end inside one).
    qint64 at(qsizetype i) const { return start + adjusted_outside_prefixes(strips, glyphrun::qt_offset(plain, i)); }
    Object range(qsizetype from, qsizetype to) const { return word_range(doc, at(from), at(to)); }
};

void apply_style_runs(const Inserted &in)
{
    for (const glyphrun::StyleRun &run : in.style_runs) {
        try {
            const Object range = in.range(run.start, run.end);
            if (!run.bold && !run.italic && !run.underline)
                continue;
            const Object font = range.get_object(u"Font");
            if (run.bold)
                font.put(u"Bold", true);
            if (run.italic)
                font.put(u"Italic", true);
            if (run.underline)
                font.put(u"Underline", 1); // wdUnderlineSingle
        } catch (const AutomationError &) {
            // The rest of this run is skipped; the next run follows.
        }
    }
}

void apply_fonts_and_sizes(const Inserted &in, const glyphrun::SnippetBody &body)
{
    for (const glyphrun::FontRun &run : usable_font_runs(body.font_runs, in.length)) {
        try {
            in.range(run.start, run.end).get_object(u"Font").put(u"Name", run.value.toStdU16String());
        } catch (const AutomationError &) {
        }
    }
    for (const glyphrun::SizeRun &run : usable_size_runs(body.size_runs, in.length)) {
        try {
            in.range(run.start, run.end).get_object(u"Font").put(u"Size", run.value);
        } catch (const AutomationError &) {
        }
    }
}

using Specs = QList<std::optional<glyphrun::ParaSpec>>;

// Gives every spaced line the format of a fresh paragraph style, whose "no space between
// paragraphs of the same style" is off, keeping each paragraph's own indents and alignment.
void apply_spacing_format(const Inserted &in, const Specs &specs)
{
    try {
        const Object style =
            in.doc.get_object(u"Styles").call_object(u"Add", {spacing_style_name().toStdU16String(), 1});
        Object spaced;
        bool prepared = true;
        try {
            style.put(u"NoSpaceBetweenParagraphsOfSameStyle", false);
            spaced = style.get_object(u"ParagraphFormat").get_object(u"Duplicate");
        } catch (const AutomationError &) {
            prepared = false;
        }
        style.call(u"Delete"); // the style never stays in the user's document
        if (!prepared)
            return;
        const qsizetype count = std::min(in.lines.size(), specs.size());
        for (qsizetype k = 0; k < count; ++k) {
            if (!specs[k])
                continue;
            const qint64 at = word_position(in.start, in.plain, in.lines[k].start);
            const Object paragraph = word_range(in.doc, at, at).get_object(u"Paragraphs").item({1}).as_object();
            for (const char16_t *setting : {u"LeftIndent", u"RightIndent", u"FirstLineIndent", u"Alignment"})
                spaced.put(setting, paragraph.get(setting));
            paragraph.get_object(u"Range").put(u"ParagraphFormat", spaced);
        }
    } catch (const AutomationError &) {
        // No later spaced line gets the format.
    }
}

void reset_spacing(const Inserted &in)
{
    try {
        // An empty last list item is part of the snippet: the range takes its first character.
        const qint64 end = in.at(in.length) + (is_empty_item(in.lines.last().text) ? 1 : 0);
        const Object format = word_range(in.doc, in.at(0), end).get_object(u"ParagraphFormat");
        format.put(u"SpaceBeforeAuto", false);
        format.put(u"SpaceAfterAuto", false);
        format.put(u"SpaceBefore", 0);
        format.put(u"SpaceAfter", 0);
        format.put(u"LineSpacingRule", kSingle);
    } catch (const AutomationError &) {
    }
}

void apply_line_spacing(const Inserted &in, const Specs &specs)
{
    const qsizetype count = std::min(in.lines.size(), specs.size());
    for (qsizetype k = 0; k < count; ++k) {
        if (!specs[k])
            continue;
        const glyphrun::ParaSpec &spec = *specs[k];
        const auto is_list = [&](qsizetype i) { return glyphrun::is_list_line(in.lines[i].text); };
        try {
            const qint64 at = in.at(in.lines[k].start);
            const Object paragraph = word_range(in.doc, at, at).get_object(u"Paragraphs").item({1}).as_object();
            double before = spec.value(u"before").toDouble();
            double after = spec.value(u"after").toDouble();
            // Automatic space is not added between items of one list, as Word does it.
            const bool in_list = is_list(k);
            if (spec.value(u"auto_before").toBool() && in_list && k > 0 && is_list(k - 1))
                before = 0.0;
            if (spec.value(u"auto_after").toBool() && in_list && k + 1 < in.lines.size() && is_list(k + 1))
                after = 0.0;
            paragraph.put(u"SpaceBefore", before);
            paragraph.put(u"SpaceAfter", after);
            if (spec.contains(u"line_pt")) {
                paragraph.put(u"LineSpacingRule", spec.value(u"exact").toBool() ? kExactly : kAtLeast);
                paragraph.put(u"LineSpacing", spec.value(u"line_pt").toDouble());
            } else if (spec.contains(u"line")) {
                paragraph.put(u"LineSpacingRule", kMultiple);
                paragraph.put(u"LineSpacing", 12.0 * spec.value(u"line").toDouble() / 100.0);
            } else {
                paragraph.put(u"LineSpacingRule", kSingle);
            }
        } catch (const AutomationError &) {
            // The rest of this line's writes are skipped; the next line follows.
        }
    }
}

void apply_links(const Inserted &in, const glyphrun::SnippetBody &body)
{
    QList<glyphrun::LinkRun> links = glyphrun::valid_link_runs(body.link_runs, in.length);
    // From the end backwards, so a link Word adds cannot move one still to come.
    std::stable_sort(links.begin(), links.end(),
                     [](const glyphrun::LinkRun &a, const glyphrun::LinkRun &b) { return a.start > b.start; });
    for (const glyphrun::LinkRun &link : links) {
        try {
            in.doc.get_object(u"Hyperlinks")
                .call(u"Add", {in.range(link.start, link.end), link.value.toStdU16String()});
        } catch (const AutomationError &) {
        }
    }
}

void apply_separators(const Inserted &in)
{
    for (auto line = in.lines.crbegin(); line != in.lines.crend(); ++line) {
        if (!glyphrun::is_separator_line(line->text))
            continue;
        try {
            const Object range = in.range(line->start, line->start + line->length);
            range.put(u"Text", u"");
            in.doc.get_object(u"InlineShapes").call(u"AddHorizontalLineStandard", {range});
        } catch (const AutomationError &) {
        }
    }
}

void format_inserted(Inserted &in, const glyphrun::SnippetBody &body)
{
    apply_style_runs(in);
    apply_fonts_and_sizes(in, body);
    stamp_paragraph_marks(in.doc, in.start, in.plain, in.lines, body.font_runs, body.size_runs);

    const Specs specs =
        body.para_runs.isEmpty() ? Specs(in.lines.size()) : glyphrun::line_para_specs(in.plain, body.para_runs);
    if (std::any_of(specs.begin(), specs.end(), [](const auto &spec) { return spec.has_value(); }))
        apply_spacing_format(in, specs);

    try {
        in.strips = apply_real_lists(in.doc, in.start, in.plain);
    } catch (const AutomationError &) {
        in.strips.clear();
    }
    reset_spacing(in);
    apply_line_spacing(in, specs);
    apply_links(in, body);
    apply_separators(in);
}

} // namespace

bool word_com_rich_paste(platform::Automation &automation, const glyphrun::SnippetBody &body,
                         platform::WindowHandle body_hwnd)
{
    Object window;
    Object word;
    Object selection;
    Inserted in;
    try {
        ensure_com_initialized(automation);
        if (body_hwnd) {
            try {
                window = automation.window_object(body_hwnd);
            } catch (const AutomationError &) {
                window = {}; // the running Word serves instead
            }
        }
        word = window ? window.get_object(u"Application") : automation.attach(u"Word.Application");
        selection = (window ? window : word).get_object(u"Selection");
        // In a header, footnote, comment or text box the cursor's positions count in that story,
        // and formatting the main text at them would change the user's text there.
        if (selection.get(u"StoryType").as_int() != kMainTextStory) {
            qCDebug(lc_hotkeys) << "the cursor is outside Word's main text";
            return false;
        }
        glyphrun::Decoded decoded = glyphrun::decode_runs(body.encoded_text);
        in.plain = std::move(decoded.plain);
        in.style_runs = std::move(decoded.style_runs);
        in.start = selection.get(u"Start").as_int();
    } catch (const AutomationError &error) {
        qCWarning(lc_hotkeys) << "Word cannot be reached:" << error.what();
        return false;
    }

    Object options;
    std::vector<std::pair<Text, Value>> saved;
    try {
        options = word.get_object(u"Options");
        for (const Text &name : kListAutoFormats) {
            try {
                saved.emplace_back(name, options.get(name));
                options.put(name, false);
            } catch (const AutomationError &) {
            }
        }
    } catch (const AutomationError &) {
    }

    bool written = false;
    try {
        // The document is found before the text goes in: once it is in, a failure must not
        // send the caller to the clipboard, which would insert the snippet a second time.
        in.doc = window ? window.get_object(u"Document") : word.get_object(u"ActiveDocument");
        selection.get_object(u"Range").put(u"Text", word_text(in.plain));
        written = true;
    } catch (const AutomationError &error) {
        qCWarning(lc_hotkeys) << "Word refused the text:" << error.what();
    }

    for (const auto &[name, value] : saved) {
        try {
            options.put(name, value);
        } catch (const AutomationError &) {
        }
    }
    if (!written)
        return false;
    // Nothing went in: the paragraph at the cursor is the user's, and the spacing reset of the
    // snippet's lines would change it alone.
    if (in.plain.isEmpty())
        return true;

    in.lines = plain_lines(in.plain);
    in.length = glyphrun::code_point_count(in.plain);
    try {
        format_inserted(in, body);
    } catch (const std::exception &error) {
        // The text is in the document: whatever went wrong with its formatting, it must not be
        // inserted again by the clipboard road.
        qCWarning(lc_hotkeys) << "Word kept the text but not all its formatting:" << error.what();
    }
    return true;
}

std::optional<QStringList> word_font_names(platform::Automation &automation)
{
    try {
        ensure_com_initialized(automation);
        const Object names = automation.attach(u"Word.Application").get_object(u"FontNames");
        const std::int64_t count = names.get(u"Count").as_int();
        QStringList result;
        for (std::int64_t i = 1; i <= count; ++i)
            result.append(QString::fromStdU16String(names.item({i}).as_string()));
        return result;
    } catch (const AutomationError &) {
        return std::nullopt;
    }
}

} // namespace hotkeys
