// The toolbar's formatting commands: bold, italic and underline on the selection, the size
// steps, and bullet and numbered list prefixes on the selected lines.
#include "common/constants.h"
#include "document/point_sizes.h"
#include "document/separators.h"
#include "editor/list_lines.h"
#include "emoji/emoji_images.h"
#include "shellview/main_ui.h"

#include <QFont>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

namespace shellview {
namespace {

// Size limits of a step, in points.
constexpr double MIN_SIZE = 1.0;
constexpr double MAX_SIZE = 999.0;

// A list prefix is plain text in the family, size and colour of the text it stands before.
QTextCharFormat prefix_format(const QTextCharFormat &at_line_start)
{
    QTextCharFormat fmt = text_format(at_line_start);
    fmt.setFontWeight(QFont::Normal);
    fmt.setFontItalic(false);
    fmt.setFontUnderline(false);
    fmt.setAnchor(false);
    fmt.setAnchorHref(QString());
    return fmt;
}

// Each line of first..last toggles by itself: a line already in the wanted list loses its
// prefix, any other gets the wanted one in place of its own. Separator lines are left alone.
void switch_list_prefixes(QTextDocument *doc, int first, int last, bool bullets)
{
    int num = 1;
    for (int n = first; n <= last; ++n) {
        const QTextBlock block = doc->findBlockByNumber(n);
        if (!block.isValid())
            break;
        if (is_separator_block(block))
            continue;
        const QString text = block.text();
        const bool bullet = detail::is_bullet_line(text);
        const qsizetype old_prefix = bullet ? detail::BULLET_PREFIX.size() : detail::loose_number_prefix(text);
        const bool already_target = bullets ? bullet : old_prefix > 0 && !bullet;

        QTextCursor line(block);
        if (old_prefix > 0) {
            line.setPosition(block.position() + int(old_prefix), QTextCursor::KeepAnchor);
            line.removeSelectedText();
        }
        if (!already_target) {
            const QString prefix =
                bullets ? detail::BULLET_PREFIX.toString() : QString::number(num).append(detail::NUMBER_END);
            line.setPosition(block.position());
            line.insertText(prefix, prefix_format(line.charFormat()));
        }
        // A line that lost or changed its number still uses one.
        if (!bullets)
            ++num;
    }
}

} // namespace

void MainUI::_fmt(CharStyle kind)
{
    QTextCursor cursor = bodyField->textCursor();
    if (!cursor.hasSelection()) {
        // The click toggled the button without changing any text: show the text's state again.
        _sync_toolbar();
        return;
    }
    // One format decides for the whole selection: the one at its moving end.
    const QTextCharFormat reference = cursor.charFormat();
    QTextCharFormat change;
    switch (kind) {
    case CharStyle::Bold:
        change.setFontWeight(reference.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
        break;
    case CharStyle::Italic: change.setFontItalic(!reference.fontItalic()); break;
    case CharStyle::Underline: change.setFontUnderline(!reference.fontUnderline()); break;
    }
    cursor.mergeCharFormat(change);
    bodyField->setTextCursor(cursor);
    _sync_toolbar();
}

void MainUI::_step_size(double delta)
{
    const QTextCursor cursor = bodyField->textCursor();
    QTextDocument *doc = bodyField->document();
    if (!cursor.hasSelection()) {
        // The next typed text: the host owns the chosen size.
        const double new_size = fragment_point_size(cursor.charFormat(), doc) + delta;
        if (new_size >= MIN_SIZE && new_size <= MAX_SIZE)
            _on_size_selected(new_size);
        return;
    }

    const qreal ratio = bodyField->devicePixelRatioF();
    const double dpr = ratio > 0 ? ratio : 1.0;
    {
        // Opened at the caret, where undoing the step puts it back.
        QTextCursor edit(cursor);
        edit.beginEditBlock();
        const auto close = qScopeGuard([&edit] { edit.endEditBlock(); });
        // Every slice moves from its own size, so mixed sizes keep their differences.
        for (const SizeSlice &slice : selection_point_sizes(cursor)) {
            const double size = std::clamp(slice.size + delta, MIN_SIZE, MAX_SIZE);
            QTextCursor part(doc);
            part.setPosition(slice.start);
            part.setPosition(slice.end, QTextCursor::KeepAnchor);
            QTextCharFormat fmt;
            fmt.setFontPointSize(size);
            fmt.setProperty(EXPLICIT_SIZE_PROP, true);
            part.mergeCharFormat(fmt);
            resize_emoji_images_in_selection(part, size, dpr);
        }
    }
    bodyField->setTextCursor(cursor);
    _sync_toolbar();
    bodyField->setFocus();
}

void MainUI::_fmt_list(ListKind kind)
{
    const QTextCursor cursor = bodyField->textCursor();
    QTextDocument *doc = bodyField->document();
    // A selection that ends at the very start of a line leaves that line out.
    const int first = doc->findBlock(cursor.selectionStart()).blockNumber();
    const int last = cursor.hasSelection() ? doc->findBlock(cursor.selectionEnd() - 1).blockNumber() : first;

    {
        bodyField->setUpdatesEnabled(false);
        QTextCursor edit(cursor);
        edit.beginEditBlock();
        const auto close = qScopeGuard([&] {
            edit.endEditBlock();
            bodyField->setUpdatesEnabled(true);
        });
        switch_list_prefixes(doc, first, last, kind == ListKind::Bullet);
        // Prefixes and spacing are one undo step.
        _respace_near(doc->findBlockByNumber(first).position(), doc->findBlockByNumber(last).position());
    }
    _sync_toolbar();
}

} // namespace shellview
