/*
 * Builds the Librarian's review frame and moves it between its states. Each full state goes
 * through _set_state, which picks the wrap mode, puts the text in the read-only body, sets the
 * body's "state" property and refits the body's height. Only show_result keeps its text as
 * content_ and fills the count, the limit warning and the Replace button; the other full states
 * clear content_ and reset those through _reset_secondary. The refinement calls only raise the
 * banner over what the body already shows. Replace hands content_ out through replace_requested.
 */
#include "librarian/librarian_preview.h"

#include "common/code_points.h"
#include "common/long_words.h"
#include "common/panel_widgets.h"
#include "common/texts.h"
#include "librarian/wheel_boundary_filter.h"

#include <commonwidgets/style_hooks.h>
#include <prompts/prompts.h>

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace musedeck {

LibrarianPreview::LibrarianPreview(const Labels &labels, QWidget *parent) : QFrame(parent), labels_(labels)
{
    setObjectName(QStringLiteral("LibrarianPreview"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    auto *title_row = new QHBoxLayout;
    title_row->setContentsMargins(14, 10, 14, 4);
    title_row->setSpacing(8);
    QLabel *title = plain_label(labels_.t(text::LIBRARIAN_SUGGESTION), "LibrarianPreviewTitle", this);
    title_row->addWidget(title);
    title_row->addStretch();
    count_lbl_ = plain_label(QString(), "LibrarianCharCount", this);
    title_row->addWidget(count_lbl_);
    root->addLayout(title_row);

    auto *button_row = new QHBoxLayout;
    button_row->setContentsMargins(14, 4, 14, 10);
    button_row->setSpacing(8);
    button_row->addStretch();
    cancel_btn_ = panel_button(labels_.t(text::LIBRARIAN_CANCEL), "LibrarianCancelBtn", this);
    replace_btn_ = panel_button(labels_.t(text::LIBRARIAN_REPLACE), "LibrarianReplaceBtn", this);
    // Disabled until show_result finds a suggestion within the limit.
    replace_btn_->setEnabled(false);
    button_row->addWidget(cancel_btn_);
    button_row->addWidget(replace_btn_);
    root->addLayout(button_row);

    limit_lbl_ = plain_label(QString(), "LibrarianLimitWarning", this);
    limit_lbl_->setWordWrap(true);
    limit_lbl_->hide();
    root->addWidget(limit_lbl_);
    status_lbl_ = plain_label(QString(), "LibrarianStatusBanner", this);
    status_lbl_->setWordWrap(true);
    status_lbl_->hide();
    root->addWidget(status_lbl_);

    body_ = new QTextEdit(this);
    body_->setObjectName(QStringLiteral("LibrarianPreviewBody"));
    body_->setReadOnly(true);
    body_->setLineWrapMode(QTextEdit::WidgetWidth);
    body_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    body_->setFont(QFont(QStringLiteral("Segoe UI"), 11));
    body_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The filter is parented to the preview, so it lives as long as the frame and the body it
    // watches.
    body_->installEventFilter(new WheelBoundaryFilter(this));
    root->addWidget(body_);
    root->addSpacing(12);

    connect(cancel_btn_, &QPushButton::clicked, this, &LibrarianPreview::cancelled);
    // Sends content_, the text as show_result received it, rather than reading the body back.
    connect(replace_btn_, &QPushButton::clicked, this, [this] { emit replace_requested(content_); });
    // The body grows with its document: each change in the laid-out size refits its height.
    connect(body_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &LibrarianPreview::_fit_body_height);
    _fit_body_height();
}

void LibrarianPreview::show_idle()
{
    content_.clear();
    _set_state(labels_.t(text::LIBRARIAN_IDLE_HINT), QStringLiteral("idle"));
    _reset_secondary();
    show();
}

void LibrarianPreview::show_loading(const QString &message)
{
    content_.clear();
    _set_state(message.isEmpty() ? labels_.t(text::LIBRARIAN_LOADING) : message, QStringLiteral("loading"));
    _reset_secondary();
    show();
}

void LibrarianPreview::show_info(const QString &message)
{
    content_.clear();
    _set_state(message, QStringLiteral("info"));
    _reset_secondary();
    show();
}

void LibrarianPreview::show_error(const QString &message)
{
    content_.clear();
    _set_state(text::failure(message), QStringLiteral("error"));
    _reset_secondary();
    show();
}

void LibrarianPreview::show_result(const QString &content)
{
    content_ = content;
    _set_state(content, QStringLiteral("result"));
    status_lbl_->hide();
    // The count is in code points, as _within_limit also measures; a count of exactly the limit
    // still enables Replace.
    const qsizetype n = code_point_length(content);
    const bool over = n > prompts::LIBRARIAN_MAX_CHARS;
    count_lbl_->setText(grouped_number(n) + QStringLiteral(" / ") + grouped_number(prompts::LIBRARIAN_MAX_CHARS));
    // Set to "false" as well as "true", so a count left over from an earlier over-long result
    // drops its over styling.
    commonwidgets::set_style_hook(count_lbl_, "over", over ? QStringLiteral("true") : QStringLiteral("false"));
    if (over)
        limit_lbl_->setText(labels_.t(text::LIBRARIAN_OVER_LIMIT));
    limit_lbl_->setVisible(over);
    replace_btn_->setEnabled(!over);
    show();
}

void LibrarianPreview::show_success()
{
    content_.clear();
    _set_state(labels_.t(text::LIBRARIAN_APPLIED), QStringLiteral("success"));
    // Unlike the other full states, this one does not call show(): a hidden preview stays hidden.
    _reset_secondary();
}

void LibrarianPreview::show_refining(const QString &message)
{
    _show_banner(QStringLiteral("info"), message);
    // Replace stays off while a refinement runs, so the older suggestion cannot be applied
    // meanwhile.
    replace_btn_->setEnabled(false);
}

void LibrarianPreview::show_refine_error(const QString &message)
{
    _show_banner(QStringLiteral("error"), text::failure(message));
    // After a failed refinement, the kept suggestion can be applied again if it is within the
    // limit.
    replace_btn_->setEnabled(_within_limit());
}

std::optional<QString> LibrarianPreview::state() const
{
    // Only _set_state sets this property, so before the first state it is invalid and this returns
    // none.
    const QVariant value = body_->property("state");
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

bool LibrarianPreview::has_suggestion() const
{
    // Both are checked: an empty text given to show_result leaves content_ empty and does not
    // count as a suggestion.
    return !content_.isEmpty() && state() == QStringLiteral("result");
}

void LibrarianPreview::resize_to(int available_h)
{
    // For example, 700 px gives 350; 300 gives 150, raised to 200; 1500 gives 750, lowered to 600.
    const int half = int(available_h * 0.5);
    max_body_h_ = std::max(200, std::min(half, 600));
    _fit_body_height();
}

void LibrarianPreview::_set_state(const QString &text, const QString &state)
{
    // Chosen before the text is put in, so that a word too long to keep whole is never laid out so.
    set_wrap_mode(*body_, wrap_mode_for(text));
    body_->setPlainText(text);
    commonwidgets::set_style_hook(body_, "state", state);
    _fit_body_height();
}

void LibrarianPreview::_reset_secondary()
{
    count_lbl_->clear();
    limit_lbl_->hide();
    status_lbl_->hide();
    replace_btn_->setEnabled(false);
}

void LibrarianPreview::_fit_body_height()
{
    const int doc_h = int(body_->document()->size().height());
    // The document's height, plus both frame edges, plus 24 px, then kept between 60 and
    // max_body_h_. A 100 px document with a 1 px frame gives 126; a 20 px one gives 46, raised to
    // 60.
    const int h = doc_h + 2 * body_->frameWidth() + 24;
    body_->setFixedHeight(std::max(60, std::min(h, max_body_h_)));
}

void LibrarianPreview::_show_banner(const QString &kind, const QString &text)
{
    status_lbl_->setText(with_long_words_breakable(text));
    commonwidgets::set_style_hook(status_lbl_, "kind", kind);
    status_lbl_->show();
}

bool LibrarianPreview::_within_limit() const
{
    return code_point_length(content_) <= prompts::LIBRARIAN_MAX_CHARS;
}

} // namespace musedeck
