// The editor column: name, group, save and delete; description and command; the body editor
// block; the counter footer.
#include "shellview/main_ui.h"
#include "window/arrow_box.h"
#include "window/dividers.h"
#include "window/elided_text.h"
#include "window/keyboard_filters.h"
#include "window/window_images.h"

#include <commonwidgets/elided_label.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace shellview {
namespace {

// Every caption gets the same object name, so the style sheet can reach all captions with one
// selector.
QLabel *field_label(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("fieldLabel"));
    return label;
}

// Every single-line field is 40 px high, the same as the save and delete buttons, the group box
// and the read-only plus key.
QLineEdit *line_edit(const QString &obj_name)
{
    auto *field = new QLineEdit;
    field->setObjectName(obj_name);
    field->setFixedHeight(40);
    return field;
}

// A field that shows about characters characters of its text however narrow the window.
void keep_room_for(QLineEdit *field, int characters)
{
    // The width is the average character width times the count, plus a fixed 28 px. With 7 px
    // characters, 32 characters need 7 × 32 + 28 = 252 px.
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * characters + 28);
}

// A label above its field.
QVBoxLayout *field_block(int spacing, QLabel *label, QWidget *field)
{
    // Callers choose the gap between caption and field: 10 px in the top row, 7 px for the
    // description.
    auto *block = new QVBoxLayout;
    block->setSpacing(spacing);
    block->addWidget(label);
    block->addWidget(field);
    return block;
}

// The command: its label row, the read-only "+" joined to the command field, and the hint.
QVBoxLayout *command_block(MainUI &w)
{
    auto *label_row = new QHBoxLayout;
    label_row->setSpacing(6);
    w.commandLabel = field_label(QStringLiteral("Command"));
    // However long the command, the badge gives way rather than widen the window.
    w.commandFull = new commonwidgets::ElidedLabel;
    w.commandFull->setObjectName(QStringLiteral("snippetCmd"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // With this off, the hidden badge takes no room in the label row, and the row lays out as if
    // it held only the caption.
    policy.setRetainSizeWhenHidden(false);
    w.commandFull->setSizePolicy(policy);
    w.commandFull->hide();
    label_row->addWidget(w.commandLabel);
    label_row->addWidget(w.commandFull);
    label_row->addStretch(1);

    auto *frame = new QWidget;
    frame->setObjectName(QStringLiteral("cmdContainer"));
    auto *frame_layout = new QHBoxLayout(frame);
    frame_layout->setContentsMargins(0, 0, 0, 0);
    frame_layout->setSpacing(0);
    w.cmdKey1 = new QLineEdit(QStringLiteral("+"));
    w.cmdKey1->setObjectName(QStringLiteral("cmdKey1"));
    // The plus key only displays. Typing goes to cmdKey2 beside it, which takes all of the frame's
    // width beyond the key's fixed 28 px.
    w.cmdKey1->setReadOnly(true);
    w.cmdKey1->setFixedSize(28, 40);
    w.cmdKey1->setAlignment(Qt::AlignCenter);
    w.cmdKey2 = line_edit(QStringLiteral("cmdKey2"));
    w.cmdKey2->setPlaceholderText(QStringLiteral("command"));
    frame_layout->addWidget(w.cmdKey1);
    frame_layout->addWidget(w.cmdKey2, 1);
    // Focus entering either part marks the whole frame, so key and field can be styled as one box.
    // Parented to the frame, the filter lives as long as the frame does.
    w._cmdFocusFrame = new detail::FocusWithinFilter(frame, {w.cmdKey1, w.cmdKey2});

    w.commandHint = new QLabel(QStringLiteral("Activate by typing +Command followed by SPACE in any text field"));
    w.commandHint->setObjectName(QStringLiteral("commandHint"));
    w.commandHint->setWordWrap(true); // a second line rather than a cut one in a narrow window

    auto *block = new QVBoxLayout;
    block->setSpacing(7);
    block->addLayout(label_row);
    block->addWidget(frame);
    block->addWidget(w.commandHint);
    // The stretch takes any extra height below the hint, which keeps label, field and hint
    // together at the top of the row.
    block->addStretch(1);
    return block;
}

} // namespace

// Builds the column top to bottom: top row, the description and command pair, body editor, footer.
// Only the body editor has a stretch factor, so it alone grows with the window's height.
QWidget *MainUI::_make_editor_col()
{
    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("editorColumn"));
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(18, 22, 18, 4);
    layout->setSpacing(0);
    layout->addLayout(_make_editor_toprow());
    layout->addSpacing(6);

    auto *details = new QHBoxLayout;
    details->setSpacing(14);
    descriptionLabel = field_label(QStringLiteral("Description"));
    descriptionField = line_edit(QStringLiteral("descriptionField"));
    keep_room_for(descriptionField, 32);
    QVBoxLayout *description = field_block(7, descriptionLabel, descriptionField);
    description->addStretch(1);
    // Stretch factors 3 and 2 share the row's spare width between description and command, 3 to 2.
    details->addLayout(description, 3);
    details->addLayout(command_block(*this), 2);
    layout->addLayout(details);

    layout->addSpacing(12);
    layout->addWidget(_make_body_editor(), 1);
    layout->addSpacing(6);
    layout->addWidget(_make_editor_footer());
    return column;
}

// The name and group blocks share spare width 2 to 3. The button block has no stretch factor and
// keeps only the width its buttons need.
QHBoxLayout *MainUI::_make_editor_toprow()
{
    auto *row = new QHBoxLayout;
    row->setSpacing(14);

    nameLabel = field_label(QStringLiteral("Snippet name"));
    nameField = line_edit(QStringLiteral("nameField"));
    keep_room_for(nameField, 24);
    row->addLayout(field_block(10, nameLabel, nameField), 2);

    // The group selector: a button with an arrow in one frame that reacts to hover and focus.
    groupLabel = field_label(QStringLiteral("Snippet Group"));
    comboGroupBtn = new detail::ElidedTextButton(QStringLiteral("Select group"));
    comboGroupBtn->setObjectName(QStringLiteral("comboGroupBtn"));
    QWidget *combo = arrow_box(QStringLiteral("comboWrap"), comboGroupBtn, 40, QStringLiteral("comboArrow"), 30);
    // WA_Hover makes the frame receive hover events, so its style can change while the pointer is
    // anywhere over the button or the arrow.
    combo->setAttribute(Qt::WA_Hover);
    _groupFocusFrame = new detail::FocusWithinFilter(combo, {comboGroupBtn});
    row->addLayout(field_block(10, groupLabel, combo), 3);

    // Save and delete sit at the bottom of the row, level with the fields.
    btnEdit = new QPushButton(QStringLiteral("  Save"));
    btnEdit->setObjectName(QStringLiteral("btnSave"));
    btnEdit->setFixedHeight(40);
    btnEdit->setMinimumWidth(100);
    // The icon is set only when its image loads; otherwise the button shows its text alone.
    if (const QIcon icon = _icon(QStringLiteral("Save"), 16); !icon.isNull()) {
        btnEdit->setIcon(icon);
        btnEdit->setIconSize(QSize(16, 16));
    }
    btnDelete = new QPushButton;
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setFixedSize(40, 40);
    btnDelete->setToolTip(QStringLiteral("Delete snippet"));
    if (const QIcon icon = _icon(QStringLiteral("Delete"), 18); !icon.isNull()) {
        btnDelete->setIcon(icon);
        btnDelete->setIconSize(QSize(18, 18));
    } else {
        // Without the delete image the button shows a single character instead, so it is never
        // blank.
        btnDelete->setText(QStringLiteral("\U0001F5D1"));
    }
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnDelete);
    auto *button_block = new QVBoxLayout;
    // The stretch comes before the buttons, so any height the row has beyond theirs lands above
    // them.
    button_block->addStretch(0);
    button_block->addLayout(buttons);
    row->addLayout(button_block);
    return row;
}

QWidget *MainUI::_make_editor_footer()
{
    auto *footer = new QWidget;
    footer->setObjectName(QStringLiteral("editorFooter"));
    auto *layout = new QHBoxLayout(footer);
    layout->setContentsMargins(14, 0, 16, 2);
    charCountLabel = new QLabel(QStringLiteral("Characters: 0"));
    charCountLabel->setObjectName(QStringLiteral("charCountLabel"));
    wordCountLabel = new QLabel(QStringLiteral("Words: 0"));
    wordCountLabel->setObjectName(QStringLiteral("wordCountLabel"));
    // The leading stretch pushes both counters to the right edge, with a 16 px separator and 10 px
    // on each side of it between them.
    layout->addStretch();
    layout->addWidget(charCountLabel);
    layout->addSpacing(10);
    layout->addWidget(_tsep());
    layout->addSpacing(10);
    layout->addWidget(wordCountLabel);
    return footer;
}

// Each call makes a new divider, so the footer and any other caller each get their own widget
// under the one object name.
QFrame *MainUI::_tsep()
{
    return vertical_divider(QStringLiteral("toolbarSep"), 16);
}

} // namespace shellview
