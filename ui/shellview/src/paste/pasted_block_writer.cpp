#include "paste/pasted_block_writer.h"

#include "common/constants.h"
#include "common/html_scan.h"
#include "document/paragraph_spacing.h"
#include "document/point_sizes.h"
#include "document/separators.h"
#include "document/spacing_rules.h"
#include "paste/html_tables.h"
#include "paste/word_html_cleanup.h"
#include "paste/word_spacing.h"

#include <glyphrun/alphabet.h>
#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>
#include <glyphrun/number_text.h>
#include <glyphrun/separators.h>

#include <QHash>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>

#include <algorithm>
#include <functional>

namespace shellview {

using namespace detail;

namespace {

constexpr QChar OBJECT_REPLACEMENT(0xFFFC);
// What a blank pasted paragraph holds: an empty one is given a no-break space, or Qt drops it.
constexpr QChar BLANK_PARAGRAPH(0x00A0);

bool is_numbered(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: return true;
    default: return false;
    }
}

// The number prefix that stands for a list's start number in the scratch document.
const QString LIST_START_PREFIX = QStringLiteral("zub-list-start:");

// An optional sign and decimal digits.
bool is_integer_text(QStringView text)
{
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.sliced(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A count written in decimal digits, as long as it is: a numbered line may start with any
// number (an order or tracking number), and a list that starts there must not start at 1.
// "1" stands for nothing, zero or a negative number, as a list counts from 1 at least.
QString start_digits(QStringView text)
{
    if (!is_integer_text(text) || text.startsWith(u'-'))
        return QStringLiteral("1");
    if (text.startsWith(u'+'))
        text = text.sliced(1);
    while (text.startsWith(u'0'))
        text = text.sliced(1);
    return text.isEmpty() ? QStringLiteral("1") : text.toString();
}

// a < b for digits without leading zeros.
bool decimal_less(const QString &a, const QString &b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

QString list_start(const QTextList *list)
{
    const QString prefix = list->format().numberPrefix();
    if (prefix.startsWith(LIST_START_PREFIX))
        return start_digits(QStringView(prefix).sliced(LIST_START_PREFIX.size()));
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    return start_digits(QString::number(list->format().start()));
#else
    return QStringLiteral("1");
#endif
}

// The formatting of a fragment the editor keeps; nothing else of the source format.
QTextCharFormat kept_format(const QTextCharFormat &src, const PastedDocument &pasted)
{
    QTextCharFormat fmt;
    fmt.setFontWeight(src.fontWeight() >= QFont::Bold ? QFont::Bold : QFont::Normal);
    fmt.setFontItalic(src.fontItalic());
    fmt.setFontUnderline(src.fontUnderline());
    // Only a family the source really set counts (font().family() would report a default).
    const QStringList families = src.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? QString() : families.front();
    if (!family.isEmpty() && !is_generic_css_font(family)
        && family.compare(pasted.implicit_family, Qt::CaseInsensitive) != 0) {
        fmt.setFontFamilies({family});
        fmt.setProperty(EXPLICIT_FONT_PROP, true);
    }
    if (const std::optional<double> size = pasted_point_size(src, pasted.default_size);
        size && *size != 0 && size != pasted.implicit_size) {
        fmt.setFontPointSize(*size);
        fmt.setProperty(EXPLICIT_SIZE_PROP, true);
    }
    if (src.isAnchor() && !src.anchorHref().isEmpty()) {
        fmt.setAnchor(true);
        fmt.setAnchorHref(src.anchorHref());
    }
    return fmt;
}

// A block's spec as stored (empty for none) and, where its neighbours do not matter, the margins
// and line height it gives: a block written with them leaves the respacing nothing to do.
struct KeptSpec {
    QString text;
    std::optional<WantedSpacing> spacing;
};

// What the writer keeps of the scratch document's formats, each made once: a paste repeats a
// few character formats and paragraph spacings over many blocks.
class KeptFormats {
public:
    explicit KeptFormats(const PastedDocument &pasted) : pasted_(pasted) {}

    const QTextCharFormat &of(const QTextFragment &fragment)
    {
        auto found = chars_.constFind(fragment.charFormatIndex());
        if (found == chars_.cend())
            found = chars_.insert(fragment.charFormatIndex(), kept_format(fragment.charFormat(), pasted_));
        return *found;
    }

    // The spec that a block's imported format measures.
    const KeptSpec &spec(const QTextBlockFormat &fmt)
    {
        const SpacingKey key{fmt.topMargin(), fmt.bottomMargin(), fmt.lineHeightType(), fmt.lineHeight(),
                             fmt.textIndent()};
        auto found = specs_.constFind(key);
        if (found == specs_.cend()) {
            const std::optional<QJsonObject> measured = measured_para_spec(fmt);
            const QString text = para_spec_text(measured ? QJsonValue(*measured) : QJsonValue());
            found = specs_.insert(key, {text, spacing_without_neighbours(para_spec_of_text(text))});
        }
        return *found;
    }

private:
    // Everything measured_para_spec reads.
    struct SpacingKey {
        double top, bottom;
        int line_type;
        double line, indent;
        friend bool operator==(const SpacingKey &, const SpacingKey &) = default;
        friend size_t qHash(const SpacingKey &key, size_t seed)
        {
            return qHashMulti(seed, key.top, key.bottom, key.line_type, key.line, key.indent);
        }
    };

    const PastedDocument &pasted_;
    QHash<int, QTextCharFormat> chars_;
    QHash<SpacingKey, KeptSpec> specs_;
};

bool has_styled_letters(QStringView text)
{
    for (qsizetype i = 0; i < text.size();) {
        const char32_t c = glyphrun::next_code_point(text, i);
        if (c >= glyphrun::FIRST_STYLED_CODE_POINT && glyphrun::char_state(c) != glyphrun::CharState())
            return true;
    }
    return false;
}

// Hands text to write in stretches of one format. Styled letters (text written in the stored
// form, as posts styled with Unicode letters are) become real bold, italic and underline, as
// the plain-text road makes them: left as they are, they looked styled but were stored plain.
void write_in_stretches(QStringView text, const QTextCharFormat &fmt,
                        const std::function<void(QStringView, const QTextCharFormat &)> &write)
{
    if (!has_styled_letters(text)) {
        write(text, fmt);
        return;
    }
    const glyphrun::Decoded decoded = glyphrun::decode_runs(text);
    const QStringView plain(decoded.plain);
    // Runs count code points and come in order: one walk finds their UTF-16 positions.
    glyphrun::ForwardUtf16Index position_of(plain);
    qsizetype at = 0; // UTF-16 position in plain
    for (const glyphrun::StyleRun &run : decoded.style_runs) {
        const qsizetype start = position_of(run.start);
        const qsizetype end = position_of(run.end);
        write(plain.sliced(at, start - at), fmt);
        QTextCharFormat styled = fmt;
        if (run.bold)
            styled.setFontWeight(QFont::Bold);
        if (run.italic)
            styled.setFontItalic(true);
        if (run.underline)
            styled.setFontUnderline(true);
        write(plain.sliced(start, end - start), styled);
        at = end;
    }
    write(plain.sliced(at), fmt);
}

bool is_pasted_rule(const QTextBlock &block, const QString &text)
{
    if (block.textList())
        return false; // a list item never becomes a separator
    return (is_separator_block(block) && trimmed_ws(text).isEmpty()) || glyphrun::is_separator_line(text)
        || glyphrun::looks_like_typed_separator(text);
}

// Numbering across one paste: items of consecutive lists continue the count, so sources that
// write every item as a list of its own still number 1, 2, 3.
// Counted in decimal digits: a list may start at any number, and its next item goes one further.
struct Numbering {
    QString counter = QStringLiteral("0");
    bool run = false;

    QString marker(const QTextBlock &block, const QString &text)
    {
        const QTextList *list = block.textList();
        if (!list) {
            if (!trimmed_ws(text).isEmpty())
                run = false;
            return QString();
        }
        if (!is_numbered(list->format().style())) {
            run = false;
            return QStringLiteral("\u2022 ");
        }
        QString number = glyphrun::decimal_plus(list_start(list), list->itemNumber(block));
        if (run && !decimal_less(counter, number))
            number = glyphrun::decimal_plus(counter, 1);
        counter = number;
        run = true;
        return number + QStringLiteral(". ");
    }
};

} // namespace

QString carry_list_starts(const QString &html)
{
    TagScanner lists(html, names_in({"ol"}), false);
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    bool any = false;
    while (const std::optional<Tag> tag = lists.next(pos)) {
        const QString start = trimmed_ws(html_attr(tag->attrs, QStringLiteral("start")));
        out += QStringView(html).sliced(pos, tag->end - pos);
        pos = tag->end;
        if (!is_integer_text(start))
            continue;
        const StyleAttr style = find_style_attr(tag->attrs);
        const QChar quote = style.start >= 0 && style.quote == u'\'' ? u'"' : u'\'';
        out.chop(tag->end - tag->begin);
        out += u'<' + tag->name.toString()
            + with_style(tag->attrs,
                         QStringLiteral("-qt-list-number-prefix:") + quote + LIST_START_PREFIX + start_digits(start)
                             + quote,
                         style)
            + u'>';
        any = true;
    }
    if (!any)
        return html;
    out += QStringView(html).sliced(pos);
    return out;
}

QTextCursor cursor_off_separator(QTextEdit *editor)
{
    QTextCursor cursor = editor->textCursor();
    if (move_off_separator(cursor))
        editor->setTextCursor(cursor);
    return cursor;
}

void write_pasted_blocks(QTextEdit *editor, const PastedDocument &pasted)
{
    QTextCursor cursor = cursor_off_separator(editor);
    const QTextBlock target_line = editor->document()->findBlock(cursor.selectionStart());
    const bool takes_first_spacing = target_line.text().isEmpty()
        || (cursor.selectionStart() == target_line.position()
            && cursor.selectionEnd() >= target_line.position() + target_line.length() - 1);

    qsizetype next_image = 0;
    const auto take_image_text = [&]() {
        return next_image < pasted.image_texts.size() ? pasted.image_texts[next_image++] : QString();
    };

    bool first_block = true;
    bool several_blocks = false;
    // The block just written was a blank paragraph. Joined to text that stood before or after
    // the caret, its space would show as a stray space in that line, not as a blank line.
    bool blank_written = false;
    Numbering numbering;
    KeptFormats kept(pasted);
    // Neighbouring fragments that keep the same format go in as one text.
    QString pending;
    QTextCharFormat pending_fmt;
    const auto flush = [&] {
        if (!pending.isEmpty())
            cursor.insertText(pending, pending_fmt);
        pending.clear();
    };
    for (QTextBlock block = pasted.doc->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        // The clean-up ends every pasted HTML with an empty paragraph so that Qt adds no trailing
        // space to the real last one; writing it would push the text after the caret onto a
        // line of its own. Below a rule it is written, so that the caret does not stand on it.
        if (!first_block && !block.next().isValid() && text.isEmpty() && !block.textList() && !is_separator_block(block)
            && !is_separator_block(cursor.block()))
            break;
        // A missing spec clears the one a new block inherits from its neighbour.
        const bool spaced = pasted.word_spacing && (!first_block || takes_first_spacing);
        if (!first_block) {
            if (blank_written && cursor.positionInBlock() > 1)
                cursor.deletePreviousChar();
            several_blocks = true;
            // A new block takes the current one's format, without a rule, with its own spec.
            QTextBlockFormat fmt = cursor.blockFormat();
            fmt.clearProperty(detail::HR_PROP);
            if (spaced) {
                const KeptSpec &spec = kept.spec(block.blockFormat());
                store_para_spec(fmt, spec.text);
                if (spec.spacing)
                    detail::set_spacing(fmt, *spec.spacing);
            }
            cursor.insertBlock(fmt);
        } else if (spaced) {
            set_para_spec_text(cursor, kept.spec(block.blockFormat()).text);
        }
        if (is_pasted_rule(block, text)) {
            // Only text before the caret needs a line of its own: text after it is carried
            // below the rule by the next line, and opening one for it left a blank line.
            if (cursor.positionInBlock() > 0)
                cursor.insertBlock();
            set_separator(cursor, true);
            first_block = false;
            blank_written = false;
            numbering.run = false;
            continue;
        }
        // A line break alone in its block (a "<br>" between blocks, or a paragraph holding only
        // one) shows as one blank line in the program it came from, but as two in the editor.
        const bool lone_break = text == QChar(QChar::LineSeparator) && !block.textList();
        blank_written = lone_break || (text == BLANK_PARAGRAPH && !block.textList());
        QString prefix = numbering.marker(block, text);
        // The marker takes the format of the first text written on its line.
        const auto append = [&](QStringView piece, const QTextCharFormat &fmt) {
            QString with_texts;
            if (lone_break) {
                with_texts = piece.toString().replace(QChar::LineSeparator, BLANK_PARAGRAPH);
                piece = with_texts;
            } else if (piece.contains(OBJECT_REPLACEMENT)) {
                for (const QChar c : piece)
                    with_texts += c == OBJECT_REPLACEMENT ? take_image_text() : QString(c);
                piece = with_texts;
            }
            write_in_stretches(piece, fmt, [&](QStringView stretch, const QTextCharFormat &stretch_fmt) {
                if (stretch.isEmpty())
                    return;
                if (!pending.isEmpty() && pending_fmt != stretch_fmt)
                    flush();
                pending += prefix;
                pending += stretch;
                pending_fmt = stretch_fmt;
                prefix.clear();
            });
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat &fmt = kept.of(fragment);
            const QString fragment_text = fragment.text();
            // A paragraph separator inside a fragment starts a new line.
            for (qsizetype start = 0;;) {
                const qsizetype separator = fragment_text.indexOf(QChar::ParagraphSeparator, start);
                append(QStringView(fragment_text)
                           .sliced(start, (separator < 0 ? fragment_text.size() : separator) - start),
                       fmt);
                if (separator < 0)
                    break;
                flush();
                cursor.insertBlock();
                start = separator + 1;
            }
        }
        flush();
        first_block = false;
    }
    if (blank_written && several_blocks && cursor.positionInBlock() < cursor.block().length() - 1)
        cursor.deletePreviousChar();

    editor->setTextCursor(cursor);
}

} // namespace shellview
