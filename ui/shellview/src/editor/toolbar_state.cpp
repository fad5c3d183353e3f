// The rich-text toolbar shows the formatting where the user works in the body editor.
#include "common/constants.h"
#include "document/point_sizes.h"
#include "editor/editor_state.h"
#include "editor/list_lines.h"
#include "shellview/main_ui.h"

#include <QFont>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>

namespace shellview {
namespace {

// The format that decides: a selection's first character, else the character after the caret,
// else (at the end of a line) the format the next typed character gets.
QTextCharFormat reference_format(const QTextCursor &cursor)
{
    if (cursor.hasSelection()) {
        QTextCursor probe(cursor);
        probe.setPosition(cursor.selectionStart());
        probe.setPosition(cursor.selectionStart() + 1, QTextCursor::KeepAnchor);
        return probe.charFormat();
    }
    if (!cursor.atBlockEnd()) {
        QTextCursor peek(cursor);
        peek.movePosition(QTextCursor::Right, QTextCursor::KeepAnchor);
        return peek.charFormat();
    }
    return cursor.charFormat();
}

// One size for the selection, or an empty box when it mixes sizes.
QString selection_size_text(const QTextCursor &cursor)
{
    QSet<QString> sizes;
    for (const SizeSlice &slice : selection_point_sizes(cursor)) {
        sizes.insert(fmt_size(slice.size));
        if (sizes.size() > 1)
            return {};
    }
    return sizes.size() == 1 ? *sizes.cbegin() : QString();
}

} // namespace

void MainUI::_sync_toolbar()
{
    const QTextCursor cursor = bodyField->textCursor();
    QTextDocument *doc = bodyField->document();
    const QList<QPushButton *> toggles{_tbBold, _tbItalic, _tbUnder, _tbBullet, _tbNum};

    if (doc->isEmpty()) {
        // Typing into an empty body starts in the body font, plain, with a font or size the user
        // chose on it laid over that: the choice holds until the first character. What is left
        // of the text that was deleted is no choice.
        QTextCharFormat typing;
        typing.setFontFamilies({DEFAULT_BODY_FONT});
        typing.setFontPointSize(DEFAULT_BODY_SIZE);
        const QTextCharFormat current = bodyField->currentCharFormat();
        const bool chosen = current.boolProperty(EXPLICIT_FONT_PROP) || current.boolProperty(EXPLICIT_SIZE_PROP);
        if (!editor_state_->take_emptied() && chosen)
            typing.merge(current);
        bodyField->setCurrentCharFormat(typing);
        _fontBtn->setText(typing.fontFamilies().toStringList().value(0));
        _sizeBtn->setText(fmt_size(typing.fontPointSize()));
        for (QPushButton *toggle : toggles)
            toggle->setChecked(false);
        return;
    }

    const QTextCharFormat reference = reference_format(cursor);
    _tbBold->setChecked(reference.fontWeight() >= QFont::Bold);
    _tbItalic->setChecked(reference.fontItalic());
    _tbUnder->setChecked(reference.fontUnderline());

    if (const QString family = reference.font().family(); !family.isEmpty())
        _fontBtn->setText(family);
    _sizeBtn->setText(cursor.hasSelection() ? selection_size_text(cursor)
                                            : fmt_size(fragment_point_size(reference, doc)));

    // The line of the cursor's position, for a selection its moving end.
    const QString line = cursor.block().text();
    _tbBullet->setChecked(detail::is_bullet_line(line));
    _tbNum->setChecked(detail::loose_number_prefix(line) > 0);
}

} // namespace shellview
