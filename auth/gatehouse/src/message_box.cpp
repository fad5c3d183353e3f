#include "message_box.h"

#include "language_texts.h"

namespace gatehouse {

void show_message(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text)
{
    QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void show_message(QWidget *parent, QMessageBox::Icon icon, const LanguageTexts &lang, const QString &title_key,
                  const QString &alert_key)
{
    show_message(parent, icon, lang.title(title_key), lang.alert(alert_key));
}

} // namespace gatehouse
