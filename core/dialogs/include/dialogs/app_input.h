#pragma once
// A frameless, modal card that asks for one line of text: title, prompt, line edit, Cancel and
// OK. Up and Down move the focus round the line edit and the two buttons. Styled like the alert
// (object names "AppDialog", "_card", "_title", "_msg", "_input", "_secondary", "_primary").

#include <QDialog>
#include <QString>

#include "dialogs/dialogs_export.h"

class QLineEdit;
class QPushButton;

namespace dialogs {

struct TextResult {
    QString text;
    bool ok = false;
};

class DIALOGS_EXPORT AppInput : public QDialog {
    Q_OBJECT

public:
    // Not shown yet. The line edit starts with default_text, all of it selected, and holds the
    // focus; placeholder is set only when it is not empty.
    AppInput(QWidget *parent, const QString &title, const QString &label, const QString &default_text = QString(),
             const QString &placeholder = QString(), const QString &btn_ok = QStringLiteral("OK"),
             const QString &btn_cancel = QStringLiteral("Cancel"));

    // Asks and waits: the text exactly as typed (spaces kept) and true after OK or Return in the
    // line edit; default_text and false after Cancel, Escape or any other close.
    static TextResult get_text(QWidget *parent, const QString &title, const QString &label,
                               const QString &default_text = QString(), const QString &placeholder = QString(),
                               const QString &btn_ok = QStringLiteral("OK"),
                               const QString &btn_cancel = QStringLiteral("Cancel"));

    // The result so far: default_text until OK takes the line edit's text.
    TextResult text_result() const { return {_value, _ok_clicked}; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void _accept();

private:
    QString _value;
    bool _ok_clicked = false;
    QLineEdit *_field = nullptr;
    QPushButton *_btn_cancel = nullptr;
    QPushButton *_btn_ok = nullptr;
};

} // namespace dialogs
