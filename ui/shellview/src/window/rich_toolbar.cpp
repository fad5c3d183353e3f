// The body editor block: the rich-text toolbar above the body editor, and the toolbar folded
// into two rows for a narrow editor column.
#include "common/constants.h"
#include "document/paragraph_spacing.h"
#include "document/point_sizes.h"
#include "editor/smart_paste_text_edit.h"
#include "emoji/emoji_images.h"
#include "shellview/main_ui.h"
#include "window/arrow_box.h"
#include "window/elided_text.h"
#include "window/toolbar_fold.h"
#include "window/window_images.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace shellview {
namespace {

// Height of the font and size boxes and both sides of every toolbar button.
constexpr int TB_H = 32;
// The toolbar's height on one row, and the room above, between and below its two folded rows.
constexpr int TOOLBAR_H = 52;
constexpr int FOLDED_ROOM = 8;
// Names that let the fold find the toolbar's parts.
const QString TOOLBAR_ROWS = QStringLiteral("toolbarRows");
const QString FOLD_SEPARATOR = QStringLiteral("toolbarFoldSeparator");

// Toolbar buttons never take the focus, so a click leaves focus and selection in the editor.
QPushButton *toolbar_button(const QString &text, const QString &obj, const QString &tip, bool checkable)
{
    auto *button = new QPushButton(text);
    button->setObjectName(obj);
    button->setToolTip(tip);
    button->setFixedSize(TB_H, TB_H);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QPushButton *_step_btn(const QString &text, const QString &tip)
{
    return toolbar_button(text, QStringLiteral("sizeStepBtn"), tip, false);
}

QPushButton *_tb(const QString &text, const QString &obj, const QString &tip)
{
    return toolbar_button(text, obj, tip, true);
}

QPushButton *_ub(const QString &text, const QString &obj, const QString &tip)
{
    return toolbar_button(text, obj, tip, false);
}

// A box of the toolbar, reached by click only.
QWidget *choice_box(const QString &frame_name, int width, QPushButton *button)
{
    QWidget *frame = arrow_box(frame_name, button, TB_H, QStringLiteral("fontArrow"), 20);
    frame->setFixedWidth(width);
    button->setFocusPolicy(Qt::ClickFocus);
    return frame;
}

} // namespace

QWidget *MainUI::_make_body_editor()
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("bodyEditorWrap"));
    auto *block_layout = new QVBoxLayout(block);
    block_layout->setContentsMargins(0, 0, 0, 0);
    block_layout->setSpacing(0);

    // Three parts side by side: the font, size and style controls; the separator before the
    // lists; the lists, emoji, undo and AI. Folded, the first and the last stand in two rows.
    auto *toolbar = new QWidget;
    toolbar->setObjectName(QStringLiteral("richToolbar"));
    toolbar->setFixedHeight(TOOLBAR_H);
    auto *rows = new QBoxLayout(QBoxLayout::LeftToRight, toolbar);
    rows->setObjectName(TOOLBAR_ROWS);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    auto *first_row = new QHBoxLayout;
    first_row->setContentsMargins(14, 0, 0, 0);
    first_row->setSpacing(4);
    auto *fold_separator = new QHBoxLayout;
    fold_separator->setObjectName(FOLD_SEPARATOR);
    fold_separator->setSpacing(4);
    auto *second_row = new QHBoxLayout;
    second_row->setContentsMargins(0, 0, 14, 0);
    second_row->setSpacing(4);
    rows->addLayout(first_row);
    rows->addLayout(fold_separator);
    rows->addLayout(second_row, 1);

    QHBoxLayout *bar = first_row;
    const auto add = [&bar](QWidget *widget) { bar->addWidget(widget, 0, Qt::AlignVCenter); };
    // Room between groups of controls that gives way first when the window is narrow.
    const auto add_room = [&bar](int width) { bar->addItem(new QSpacerItem(width, 0, QSizePolicy::Preferred)); };
    const auto add_separator = [&] {
        add_room(12);
        add(_tsep());
        add_room(12);
    };

    // A long family is shortened with an ellipsis rather than cut off at the box's edge.
    _fontBtn = new detail::ElidedTextButton(DEFAULT_BODY_FONT);
    _fontBtn->setObjectName(QStringLiteral("fontBtn"));
    _sizeBtn = new QPushButton(fmt_size(DEFAULT_BODY_SIZE));
    _sizeBtn->setObjectName(QStringLiteral("sizeBtn"));
    _tbSizeMinus = _step_btn(QStringLiteral("\u2212"), QStringLiteral("Decrease size"));
    _tbSizePlus = _step_btn(QStringLiteral("+"), QStringLiteral("Increase size"));
    _tbBold = _tb(QStringLiteral("B"), QStringLiteral("toolbarBtn"), QStringLiteral("Bold"));
    _tbItalic = _tb(QStringLiteral("I"), QStringLiteral("toolbarBtn"), QStringLiteral("Italic"));
    _tbUnder = _tb(QStringLiteral("U"), QStringLiteral("toolbarBtn"), QStringLiteral("Underline"));
    _tbBullet = _tb(QStringLiteral("\u2022\u2261"), QStringLiteral("toolbarBtn"), QStringLiteral("Bullet list"));
    _tbNum = _tb(QStringLiteral("1\u2261"), QStringLiteral("toolbarBtn"), QStringLiteral("Numbered list"));

    _tbEmoji = _ub(QString(), QStringLiteral("toolbarBtn"), QStringLiteral("Insert emoji"));
    const qreal ratio = devicePixelRatioF();
    _tbEmoji->setIcon(render_emoji_icon(QStringLiteral("\U0001F600"), 22, 15, ratio > 0 ? ratio : 1.0));
    _tbEmoji->setIconSize(QSize(22, 22));
    _tbUndo = _ub(QStringLiteral("\u21A9"), QStringLiteral("toolbarBtn"), QStringLiteral("Undo"));
    _tbRedo = _ub(QStringLiteral("\u21AA"), QStringLiteral("toolbarBtn"), QStringLiteral("Redo"));
    _tbAI = _ub(QString(), QStringLiteral("toolbarBtnAI"), QStringLiteral("AI (coming soon)"));
    if (const QIcon icon = _icon(QStringLiteral("AI"), 18); !icon.isNull()) {
        _tbAI->setIcon(icon);
        _tbAI->setIconSize(QSize(18, 18));
    } else {
        _tbAI->setText(QStringLiteral("\u2726"));
    }

    add(choice_box(QStringLiteral("fontWrap"), 128, _fontBtn));
    add_room(8);
    add(choice_box(QStringLiteral("sizeWrap"), 66, _sizeBtn));
    add_room(6);
    add(_tbSizeMinus);
    add(_tbSizePlus);
    add_separator();
    add(_tbBold);
    add(_tbItalic);
    add(_tbUnder);
    bar = fold_separator;
    add_separator();
    bar = second_row;
    add(_tbBullet);
    add(_tbNum);
    add_separator();
    add(_tbEmoji);
    add_room(12);
    add(_tbUndo);
    add(_tbRedo);
    bar->addStretch(1);
    add(_tbAI);

    // The editor itself starts in the body font with QTextEdit's rich-text paste off; its focus
    // policy comes with the Tab ring, its wiring with the editor's behaviour.
    bodyField = new SmartPasteTextEdit;
    bodyField->setObjectName(QStringLiteral("bodyField"));
    bodyField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    apply_paragraph_spacing(bodyField->document());

    block_layout->addWidget(toolbar);
    block_layout->addWidget(bodyField, 1);
    return block;
}

namespace detail {

void fold_toolbar(QWidget &toolbar)
{
    auto *rows = toolbar.findChild<QBoxLayout *>(TOOLBAR_ROWS);
    auto *fold_separator = toolbar.findChild<QLayout *>(FOLD_SEPARATOR);
    if (!rows || !fold_separator || rows->direction() == QBoxLayout::TopToBottom)
        return;
    // A separator at the start of the second row would part nothing from nothing; with it hidden
    // and its room being spacers, its part of the toolbar takes no place at all.
    for (int i = 0; i < fold_separator->count(); ++i) {
        if (QWidget *separator = fold_separator->itemAt(i)->widget())
            separator->hide();
    }
    // Without a stretch of its own the first row would spread its controls over the width.
    if (auto *first_row = qobject_cast<QBoxLayout *>(rows->itemAt(0)->layout()))
        first_row->addStretch(1);
    rows->setDirection(QBoxLayout::TopToBottom);
    rows->setContentsMargins(0, FOLDED_ROOM, 0, FOLDED_ROOM);
    rows->setSpacing(FOLDED_ROOM);
    // Each row now ends where the toolbar does, so each keeps the toolbar's margin on both sides.
    for (int i = 0; i < rows->count(); ++i) {
        if (QLayout *row = rows->itemAt(i)->layout())
            row->setContentsMargins(14, 0, 14, 0);
    }
    toolbar.setFixedHeight(2 * TB_H + 3 * FOLDED_ROOM);
}

} // namespace detail
} // namespace shellview
