#pragma once
// What the sign-in window's registration button does: new accounts are made on the account
// service's own registration page, opened in the browser when the service configuration names
// one; otherwise a message says that registration is not offered here.

#include "language_texts.h"

class QWidget;

namespace gatehouse {

void open_registration(QWidget *parent, const LanguageTexts &lang);

} // namespace gatehouse
