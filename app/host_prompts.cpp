#include "host_prompts.h"

#include "shown_names.h"

#include <dialogs/app_alert.h>
#include <dialogs/app_input.h>

#include <QHBoxLayout>
#include <QPushButton>

namespace app {

namespace {

// The alert's result when the user chose to throw the changes away.
constexpr int DISCARDED = 2;

// Puts a "Discard" button before the alert's cancel button ("_secondary"), in the same look. Like
// the dialog's other buttons it takes Return while it has the focus; else Return pressed on it
// would go to the default button and save what the user meant to throw away.
void add_discard_button(dialogs::AppAlert &alert)
{
    auto *cancel = alert.findChild<QPushButton *>(QStringLiteral("_secondary"));
    if (!cancel || !cancel->parentWidget())
        return;
    for (auto *row : cancel->parentWidget()->findChildren<QHBoxLayout *>()) {
        const int at = row->indexOf(cancel);
        if (at < 0)
            continue;
        auto *discard = new QPushButton(QStringLiteral("Discard"));
        discard->setObjectName(QStringLiteral("_secondary"));
        discard->setMinimumSize(cancel->minimumSize());
        discard->setCursor(cancel->cursor());
        row->insertWidget(at, discard);
        QObject::connect(discard, &QPushButton::clicked, &alert, [&alert] { alert.done(DISCARDED); });
        return;
    }
}

} // namespace

UnsavedChoice HostPrompts::ask_unsaved(QWidget *parent, const QString &name)
{
    dialogs::AppAlert alert(
        parent, QStringLiteral("question"), QStringLiteral("Unsaved changes"),
        QStringLiteral("The snippet %1 has changes that are not saved. Save them?").arg(quoted_name(name)),
        QStringLiteral("Save"), QStringLiteral("Cancel"));
    add_discard_button(alert);
    const int result = alert.exec();
    if (alert.ok_clicked())
        return UnsavedChoice::Save;
    return result == DISCARDED ? UnsavedChoice::Discard : UnsavedChoice::Cancel;
}

bool HostPrompts::confirm_delete(QWidget *parent, const QString &title, const QString &message)
{
    return dialogs::AppAlert::question(parent, title, message, QStringLiteral("Delete"), QStringLiteral("Cancel"));
}

bool HostPrompts::ask_text(QWidget *parent, const QString &title, const QString &label, QString &text)
{
    const dialogs::TextResult result = dialogs::AppInput::get_text(parent, title, label, text);
    if (result.ok)
        text = result.text;
    return result.ok;
}

void HostPrompts::tell_problem(QWidget *parent, const QString &title, const QString &message)
{
    dialogs::AppAlert::warning(parent, title, message)->exec();
}

void HostPrompts::tell_info(QWidget *parent, const QString &title, const QString &message)
{
    dialogs::AppAlert::info(parent, title, message)->exec();
}

} // namespace app
