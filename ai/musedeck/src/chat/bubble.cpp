/*
 * Builds one chat message frame: the text goes into a GrowingTextView, and a user message with a
 * non-empty send time also gets a right-aligned timestamp with a check mark below it. The object
 * name picked from is_user sets the bubble's look. text and set_text pass straight through to the
 * text view, while mark_applied and mark_error change the look afterwards.
 */
#include "chat/bubble.h"

#include "chat/growing_text_view.h"
#include "common/panel_widgets.h"

#include <commonwidgets/style_hooks.h>

#include <QLabel>
#include <QVBoxLayout>

namespace musedeck {

Bubble::Bubble(const QString &text, bool is_user, const QString &timestamp, const QString &applied_label)
    : applied_label_(applied_label)
{
    setObjectName(is_user ? QStringLiteral("BubbleUser") : QStringLiteral("BubbleAI"));
    vbox_ = new QVBoxLayout(this);
    vbox_->setContentsMargins(11, 8, 11, 8);
    vbox_->setSpacing(4);

    lbl_ = new GrowingTextView(text);
    lbl_->setObjectName(QStringLiteral("BubbleText"));
    vbox_->addWidget(lbl_);

    if (is_user && !timestamp.isEmpty()) {
        QLabel *time = plain_label(timestamp + QStringLiteral("  \u2713"), "BubbleTimestamp");
        time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        vbox_->addWidget(time);
    }
}

QString Bubble::text() const
{
    return lbl_->text();
}

void Bubble::set_text(const QString &text)
{
    lbl_->set_text(text);
}

void Bubble::mark_applied()
{
    // An empty label given at construction falls back to the built-in English text.
    const QString label = applied_label_.isEmpty() ? QStringLiteral("Applied to editor") : applied_label_;
    QLabel *badge = plain_label(QStringLiteral("\u2705  ") + label, "BubbleApplied");
    badge->setFont(QFont(QStringLiteral("Segoe UI"), 9));
    vbox_->addWidget(badge);
}

void Bubble::mark_error()
{
    commonwidgets::set_style_hook(lbl_, "error", QStringLiteral("true"));
}

} // namespace musedeck
