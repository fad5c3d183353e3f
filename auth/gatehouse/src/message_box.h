#pragma once
// The sign-in windows' message boxes: standard Qt boxes with a single OK button, modal over their
// window. Their text is always plain text, so markup in a service's reply is shown, never run.

#include "language_texts.h"

#include <QMessageBox>
#include <QString>

namespace gatehouse {

// Shows the box and returns when the user has dismissed it.
void show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text);

// The same with the title title_key of the "titles" section and the text alert_key of "alerts".
void show_message(QWidget *parent, QMessageBox::Icon icon, const LanguageTexts &lang, const QString &title_key,
                  const QString &alert_key);

} // namespace gatehouse
