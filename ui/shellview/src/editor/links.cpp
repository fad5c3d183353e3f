// Automatic links: every web address typed into the body becomes a real link of the document
// whose address follows the text, and link formatting that spills past an address is taken off.
#include "editor/links.h"

#include "common/logging.h"
#include "common/patterns.h"
#include "document/point_sizes.h"
#include "editor/editor_state.h"
#include "shellview/main_ui.h"

#include <glyphrun/code_points.h>

#include <QBrush>
#include <QColor>
#include <QDesktopServices>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QUrl>

#include <algorithm>

namespace shellview {
namespace detail {

QList<AddressMatch> address_matches(QStringView line)
{
    // Each stretch between two pictures is searched on its own.
    QList<AddressMatch> out;
    qsizetype from = 0;
    while (from <= line.size()) {
        qsizetype to = line.indexOf(QChar::ObjectReplacementCharacter, from);
        if (to < 0)
            to = line.size();
        auto it = URL_RE.globalMatch(line.sliced(from, to - from));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            out.append({from + m.capturedStart(), from + m.capturedEnd(), m.captured()});
        }
        from = to + 1;
    }
    return out;
}

void open_web_link(const QString &href)
{
    const QUrl url(href);
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https" || scheme == u"mailto")
        QDesktopServices::openUrl(url);
    else
        qCDebug(lc_shellview) << "A link with the scheme" << scheme << "is not opened from the editor";
}

QTextCharFormat link_format(const QString &href)
{
    QTextCharFormat fmt;
    fmt.setAnchor(true);
    fmt.setAnchorHref(href);
    fmt.setForeground(QBrush(QColor(QStringLiteral("#9B8FFF"))));
    fmt.setFontUnderline(true);
    return fmt;
}

} // namespace detail

namespace {

// A character after an address loses its whole format, except a picture, which keeps being
// the picture and only loses what made it part of a link.
QTextCharFormat without_link(QTextCharFormat fmt)
{
    if (!fmt.isImageFormat())
        return {};
    for (const int property :
         {QTextFormat::IsAnchor, QTextFormat::AnchorHref, QTextFormat::AnchorName, QTextFormat::ForegroundBrush,
          QTextFormat::TextUnderlineStyle, QTextFormat::FontUnderline})
        fmt.clearProperty(property);
    return fmt;
}

// The pass's changes join the undo step of the edit that set it off, so one Ctrl+Z takes back
// a typed character and the link it made; the block is opened at the first change only.
class JoinedEdit {
public:
    explicit JoinedEdit(QTextDocument *doc) : cursor_(doc) {}
    ~JoinedEdit() { close(); }
    JoinedEdit(const JoinedEdit &) = delete;
    JoinedEdit &operator=(const JoinedEdit &) = delete;

    void open()
    {
        if (!open_)
            cursor_.joinPreviousEditBlock();
        open_ = true;
    }
    void close()
    {
        if (open_)
            cursor_.endEditBlock();
        open_ = false;
    }

private:
    QTextCursor cursor_;
    bool open_ = false;
};

QTextCursor selecting(QTextDocument *doc, int start, int end)
{
    QTextCursor cursor(doc);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    return cursor;
}

// Text typed at the end of an address starts without any format, as what follows an address
// is typed plain. Where it went on with the address instead, it takes the format of the linked
// character before it, so an address typed in bold, italic or another font or size keeps it
// as it grows rather than only up to where it was first linked.
void carry_format_into_address(QTextDocument *doc, int start, int end, JoinedEdit &edit)
{
    // Read a character at a time: an address is short, and its block may hold many fragments.
    QTextCharFormat before;
    for (int pos = start; pos < end;) {
        const QTextCharFormat fmt = selecting(doc, pos, pos + 1).charFormat();
        if (!fmt.properties().isEmpty() || !before.isAnchor()) {
            before = fmt;
            ++pos;
            continue;
        }
        int to = pos + 1;
        while (to < end && selecting(doc, to, to + 1).charFormat().properties().isEmpty())
            ++to;
        edit.open();
        selecting(doc, pos, to).setCharFormat(before);
        pos = to;
    }
}

// Links the addresses of one block and cleans up behind them; true when the caret stands
// right at the end of one of them.
bool linkify_block(QTextDocument *doc, const QTextBlock &block, std::optional<int> caret, JoinedEdit &edit)
{
    const QString text = block.text();
    const QList<detail::AddressMatch> matches = detail::address_matches(text);
    if (matches.isEmpty())
        return false;
    const int base = block.position();

    for (const detail::AddressMatch &match : matches) {
        const QString href = href_for_match(match.text);
        QTextCursor range = selecting(doc, base + int(match.start), base + int(match.end));
        const QTextCharFormat last = range.charFormat();
        if (last.isAnchor() && last.anchorHref() == href)
            continue;
        carry_format_into_address(doc, base + int(match.start), base + int(match.end), edit);
        edit.open();
        range.mergeCharFormat(detail::link_format(href));
    }

    // The matches come left to right without overlap, so the clean-up behind one stops where
    // the next one starts; looking through every match at each step made a paragraph of many
    // addresses take time that grew with their square.
    for (qsizetype k = 0; k < matches.size(); ++k) {
        qsizetype pos = matches[k].end;
        const qsizetype stop = k + 1 < matches.size() ? matches[k + 1].start : text.size();
        while (pos < stop) {
            qsizetype next = pos;
            glyphrun::next_code_point(text, next);
            QTextCursor one = selecting(doc, base + int(pos), base + int(next));
            const QTextCharFormat fmt = one.charFormat();
            if (!fmt.isAnchor())
                break;
            edit.open();
            one.setCharFormat(without_link(fmt));
            pos = next;
        }
    }

    return caret && std::any_of(matches.cbegin(), matches.cend(), [&](const detail::AddressMatch &m) {
               return base + m.end == *caret;
           });
}

} // namespace

namespace detail {

void keep_typing_out_of_links(QTextEdit *editor)
{
    QTextCursor caret = editor->textCursor();
    // Over a selection the typed text takes the format of the last selected character.
    const QTextCharFormat typing = caret.charFormat();
    if (!typing.isAnchor())
        return;
    QTextDocument *doc = editor->document();
    const auto in_the_link = [&](int pos) {
        const QTextBlock block = doc->findBlock(pos);
        if (pos < 0 || pos >= block.position() + block.length() - 1)
            return false;
        const QTextCharFormat fmt = selecting(doc, pos, pos + 1).charFormat();
        return fmt.isAnchor() && fmt.anchorHref() == typing.anchorHref();
    };
    if (in_the_link(caret.selectionStart() - 1) && in_the_link(caret.selectionEnd()))
        return;
    // Typed over a selection that reaches a link's start or end, as over a whole address, the
    // text replaces the link: left to the editor, its first character kept the old address.
    caret.removeSelectedText();
    caret.setCharFormat(without_link(typing));
    editor->setTextCursor(caret);
}

} // namespace detail

void MainUI::_linkify_urls()
{
    // Replayed history is left as it was: a change made now would drop the redo steps. The
    // blocks it changed stay on the list for the next pass.
    if (_linkifying || editor_state_->replaying_history())
        return;
    _linkifying = true;
    const auto done = qScopeGuard([this] { _linkifying = false; });
    const auto own_changes = editor_state_->ignore_changes();

    QTextDocument *doc = bodyField->document();
    const QTextCursor caret = bodyField->textCursor();
    const std::optional<int> live = caret.hasSelection() ? std::nullopt : std::optional(caret.position());

    // Blocks that did not change since the last pass are as that pass left them, so only the
    // changed ones and the caret's own block (for the typing format) are looked at.
    bool caret_after_address = false;
    JoinedEdit edit(doc);
    int first_done = -1, last_done = -1;
    if (const std::optional<std::pair<int, int>> changed = editor_state_->take_changed_range()) {
        const QTextBlock last = doc->findBlock(changed->second);
        for (QTextBlock block = doc->findBlock(changed->first); block.isValid(); block = block.next()) {
            caret_after_address |= linkify_block(doc, block, live, edit);
            if (first_done < 0)
                first_done = block.blockNumber();
            last_done = block.blockNumber();
            if (block == last)
                break;
        }
    }
    const QTextBlock caret_block = doc->findBlock(caret.position());
    if (caret_block.blockNumber() < first_done || caret_block.blockNumber() > last_done)
        caret_after_address |= linkify_block(doc, caret_block, live, edit);
    edit.close();

    // Text typed at the end of an address starts without the link; if it goes on with the
    // address, the next pass links it again.
    if (caret_after_address) {
        QTextCursor typing(doc);
        typing.setPosition(*live);
        typing.setCharFormat(QTextCharFormat());
        bodyField->setTextCursor(typing);
    }
}

} // namespace shellview
