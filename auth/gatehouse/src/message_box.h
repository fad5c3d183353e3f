#pragma once
// The sign-in windows' message boxes: standard Qt boxes with a single OK button, modal over their
// window. Their text is always plain text, so markup in a service's reply is shown, never run; it
// wraps inside the box however long its words, and the box is wide enough for its title.

#include "gatehouse/gatehouse_export.h"
#include "language_texts.h"

#include <QMessageBox>
#include <QString>

namespace gatehouse {

// Shows the box and returns when the user has dismissed it.
GATEHOUSE_TEST_EXPORT void show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title,
                                        const QString &text);

// The same with the title title_key of the "titles" section and the text alert_key of "alerts".
void show_message(QWidget *parent, QMessageBox::Icon icon, const LanguageTexts &lang, const QString &title_key,
                  const QString &alert_key);

} // namespace gatehouse
