#include "paste/paste_pipeline.h"

#include "common/constants.h"
#include "common/html_scan.h"
#include "common/patterns.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "emoji/emoji_images.h"
#include "paste/block_matcher.h"
#include "paste/html_tables.h"
#include "paste/list_marker_merge.h"
#include "paste/pasted_block_writer.h"
#include "paste/style_rule_inlining.h"
#include "paste/style_rule_pruning.h"
#include "paste/word_html_cleanup.h"
#include "paste/word_spacing.h"

#include <commonwidgets/plain_text_of.h>
#include <glyphrun/clipboard_html.h>
#include <glyphrun/code_points.h>
#include <glyphrun/codec.h>

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace shellview {

using namespace detail;

namespace {

constexpr char32_t OBJECT_REPLACEMENT = 0xFFFC;

std::vector<char32_t> code_points(const QString &text)
{
    const QList<uint> ucs4 = text.toUcs4();
    return std::vector<char32_t>(ucs4.begin(), ucs4.end());
}

QString from_code_points(const std::vector<char32_t> &seq, qsizetype begin, qsizetype end)
{
    return QString::fromUcs4(seq.data() + begin, end - begin);
}

// CR LF, lone CR and U+2029 become LF, so that code points and document positions agree.
QString with_line_feeds(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

// The editor's own default family and size when the body style of the HTML names them, as the
// editor's copy writes it. Qt's import stamps the body font on every fragment, and the copy fills
// every stretch with it too: in that font, text is in the editor's default, not a choice.
void editor_defaults_on_body(const QString &html, PastedDocument &pasted)
{
    TagScanner bodies(html, names_in({"body"}), false);
    const std::optional<Tag> body = bodies.next(0);
    if (!body)
        return;
    const QRegularExpressionMatch style = STYLE_ATTR_RE.match(body->attrs);
    if (!style.hasMatch())
        return;
    const CssDecls decls = css_decls(style.captured(style.capturedStart(1) >= 0 ? 1 : 2));
    QString family = decls.value(QStringLiteral("font-family"));
    family.remove(u'\'').remove(u'"');
    if (trimmed_ws(family).compare(DEFAULT_BODY_FONT, Qt::CaseInsensitive) == 0)
        pasted.implicit_family = DEFAULT_BODY_FONT;
    const QString size = decls.value(QStringLiteral("font-size")).toLower();
    if (size.endsWith(u"pt") && css_length_pt(size) == double(DEFAULT_BODY_SIZE))
        pasted.implicit_size = DEFAULT_BODY_SIZE;
}

// Word's HTML is told from the HTML as received: the clean-ups may remove the mark.
bool is_word_html(const QString &src_html)
{
    return WORD_HTML_RE.match(src_html).hasMatch();
}

// True when a rule left in a style block may set a font: Qt applies it again to every element
// inside the elements it matches.
bool fonts_in_style_rules(const QString &html)
{
    bool fonts = false;
    for_each_style_block(
        html, [&](QStringView css) { fonts = fonts || css.contains(QStringLiteral("font"), Qt::CaseInsensitive); });
    return fonts;
}

// The HTML without its link elements. They hold no text, but Qt's import takes one for an
// element that hides everything after it up to the end of its parent, and pages put them amid
// their text (inline style sheets, microdata), so all that followed one was lost.
QString without_link_elements(const QString &html)
{
    return without_tags(html, names_in({"link"}));
}

// The HTML without the notes that LibreOffice Calc writes into a commented cell as a "<comment>"
// element, which its own style sheet hides. Qt's import knows neither the element nor the hiding,
// so a note showed as text in the middle of its row and was stored with the snippet.
QString without_cell_notes(const QString &html)
{
    TagScanner notes(html, names_in({"comment"}), false);
    return replace_elements(html, notes, QStringLiteral("</comment>"),
                            [](const Tag &, QStringView) { return QString(); });
}

QString normalized_html(const QString &src_html, bool word_html)
{
    QString html = keep_empty_paragraphs(without_cell_notes(without_link_elements(src_html)));
    html = without_comments(without_line_break_fallbacks(fix_word_style_comments(html)));
    html = word_border_divs_to_hr(html);
    html = flatten_html_tables(html);
    html = carry_list_starts(html);
    if (word_html)
        html = word_spacing_for_qt(html);
    html = without_unused_style_declarations(html, word_html);
    // Bold and italic inside sized spans need their own size only where rules with fonts stay.
    const QString inlined = with_style_rules_inlined(html);
    return fonts_in_style_rules(inlined) ? with_style_rules_inlined(fix_nested_bold_italic_size(html)) : inlined;
}

// The document Qt reads pasted HTML into. It loads nothing the HTML names (imported style
// sheets, pictures): the addresses come from the clipboard, and any file or network share
// named there was read on the paste.
class PasteScratchDocument : public QTextDocument {
protected:
    QVariant loadResource(int, const QUrl &) override { return {}; }
};

// True when a text shows nothing but white space and pictures.
bool holds_no_text(QString text)
{
    text.remove(QChar(OBJECT_REPLACEMENT));
    return trimmed_ws(text).isEmpty();
}

// False, with nothing written, when the HTML holds no text but the plain text beside it does:
// some programs put an empty or picture-only HTML flavour beside their real text.
bool paste_html(QTextEdit *editor, const QMimeData *source)
{
    const QString src_html = source->html();
    const bool word_html = is_word_html(src_html);
    PasteScratchDocument tmp;
    tmp.setHtml(normalized_html(src_html, word_html));
    const QString doc_text = tmp.toPlainText();
    if (holds_no_text(doc_text) && source->hasText() && !holds_no_text(source->text()))
        return false;
    PastedDocument pasted;
    pasted.doc = &tmp;
    pasted.word_spacing = word_html;
    pasted.default_size = tmp.defaultFont().pointSizeF();
    editor_defaults_on_body(src_html, pasted);
    if (doc_text.contains(QChar(OBJECT_REPLACEMENT)) && source->hasText())
        pasted.image_texts = image_replacement_texts(doc_text, with_line_feeds(source->text()));
    write_pasted_blocks(editor, pasted);
    return true;
}

void paste_plain_text(QTextEdit *editor, const QString &text)
{
    // Line ends are unified first: a CR LF would count two code points but make one block end,
    // and every style after it would shift.
    const glyphrun::Decoded decoded = glyphrun::decode_runs(merge_orphan_list_markers(with_line_feeds(text)));
    QTextCursor cursor = cursor_off_separator(editor);
    const int start_pos = cursor.hasSelection() ? cursor.selectionStart() : cursor.position();
    cursor.insertText(decoded.plain, QTextCharFormat());
    // The runs come in order: one walk over the text finds all their positions, where a walk
    // from the start for each run froze the window on a long styled text.
    glyphrun::ForwardUtf16Index utf16_at(decoded.plain);
    for (const glyphrun::StyleRun &run : decoded.style_runs) {
        QTextCursor run_cursor = editor->textCursor();
        run_cursor.setPosition(start_pos + int(utf16_at(run.start)));
        run_cursor.setPosition(start_pos + int(utf16_at(run.end)), QTextCursor::KeepAnchor);
        QTextCharFormat fmt;
        fmt.setFontWeight(run.bold ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(run.italic);
        fmt.setFontUnderline(run.underline);
        run_cursor.mergeCharFormat(fmt);
    }
    QTextDocument *doc = editor->document();
    convert_separator_lines(doc, doc->findBlock(start_pos).blockNumber(), cursor.blockNumber(), true);
}

} // namespace

bool can_insert_pasted(const QMimeData *source, const std::function<bool(const QMimeData *)> &qt_can_insert)
{
    return source && (source->hasHtml() || source->hasText() || qt_can_insert(source));
}

QString normalized_paste_html(const QString &src_html)
{
    return normalized_html(src_html, is_word_html(src_html));
}

QStringList image_replacement_texts(const QString &doc_text, const QString &src_text)
{
    const std::vector<char32_t> a = code_points(doc_text);
    const std::vector<char32_t> b = code_points(src_text);
    QStringList out;
    for (const Opcode &op : matching_opcodes(a, b)) {
        const qsizetype n = std::count(a.begin() + op.i1, a.begin() + op.i2, OBJECT_REPLACEMENT);
        if (n == 0)
            continue;
        if (op.tag == OpTag::Replace && n == op.i2 - op.i1) {
            const qsizetype size = (op.j2 - op.j1) / n;
            const qsizetype extra = (op.j2 - op.j1) % n;
            qsizetype at = op.j1;
            for (qsizetype k = 0; k < n; ++k) {
                const qsizetype len = size + (k < extra ? 1 : 0);
                out << from_code_points(b, at, at + len);
                at += len;
            }
        } else {
            for (qsizetype k = 0; k < n; ++k)
                out << QString();
        }
    }
    return out;
}

void insert_pasted_mime(QTextEdit *editor, const QMimeData *source,
                        const std::function<void(const QMimeData *)> &qt_insert)
{
    QTextDocument *doc = editor->document();
    const QTextCursor before = editor->textCursor();
    // A paste that fills the body starts the view at its top. A snippet expanded in place of
    // its command leaves the caret after it, as in any other program: the user types on there.
    const bool from_scratch = !source->hasFormat(QString::fromLatin1(glyphrun::EXPANSION_FLAVOUR))
        && (trimmed_ws(editor->toPlainText()).isEmpty()
            || (before.hasSelection() && before.selectionStart() == 0
                && before.selectionEnd() >= doc->characterCount() - 1));

    // The pasted text starts where the selection did and is as long as the document grew.
    const int pasted_start = before.selectionStart();
    const int kept_length = doc->characterCount() - (before.selectionEnd() - before.selectionStart());

    // One undo step for the paste, its emoji pictures and the respacing it causes; the layout
    // also follows once instead of after every fragment. It is opened at the caret, where undoing
    // it puts the caret back (from the document start, Ctrl+Z took the caret and the view there).
    QTextCursor edit(before);
    edit.beginEditBlock();
    if (!source->hasHtml() || !paste_html(editor, source)) {
        if (const std::optional<QString> text = commonwidgets::plain_text_of(*source))
            paste_plain_text(editor, *text);
        else if (!source->formats().isEmpty())
            qt_insert(source); // Qt 6.4's own insertion reads the first format without looking
    }
    replace_emojis_with_images(editor, pasted_start,
                               std::min(pasted_start + doc->characterCount() - kept_length, doc->characterCount() - 1));
    apply_paragraph_spacing(doc);
    edit.endEditBlock();
    if (from_scratch) {
        QTextCursor start = editor->textCursor();
        start.movePosition(QTextCursor::Start);
        editor->setTextCursor(start);
        editor->ensureCursorVisible();
    }
}

} // namespace shellview
