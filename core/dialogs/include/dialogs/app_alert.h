#pragma once
// A frameless, modal card that tells the user something or asks a yes-or-no question: a kind
// badge beside the title, the message, and the buttons at the right. The look comes from the
// application style sheet through the object names "AppDialog", "_card", "_title", "_msg",
// "_secondary" and "_primary" and the dialog's "theme" property (styles/qss/dialogs.qss).

#include "dialogs/dialogs_export.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace dialogs {

class DIALOGS_EXPORT AppAlert : public QDialog {
    Q_OBJECT

public:
    // kind: "info", "warning", "error", "success" or "question"; any other kind shows as info.
    // Without btn_cancel (or with an empty one) only the OK button is shown. Not shown yet.
    AppAlert(QWidget *parent, const QString &kind, const QString &title, const QString &message,
             const QString &btn_ok = QStringLiteral("OK"), const QString &btn_cancel = QString());

    // A new, unshown alert of the kind with only an OK button; the caller runs it (exec) and
    // owns it.
    static std::unique_ptr<AppAlert> info(QWidget *parent, const QString &title, const QString &message,
                                          const QString &btn_ok = QStringLiteral("OK"));
    static std::unique_ptr<AppAlert> warning(QWidget *parent, const QString &title, const QString &message,
                                             const QString &btn_ok = QStringLiteral("OK"));
    static std::unique_ptr<AppAlert> error(QWidget *parent, const QString &title, const QString &message,
                                           const QString &btn_ok = QStringLiteral("OK"));
    static std::unique_ptr<AppAlert> success(QWidget *parent, const QString &title, const QString &message,
                                             const QString &btn_ok = QStringLiteral("OK"));

    // Asks and waits: true only when the user chose the OK button (by click, or Return while
    // it is the default button); false after the cancel button, Escape or any other close.
    static bool question(QWidget *parent, const QString &title, const QString &message,
                         const QString &btn_ok = QStringLiteral("Yes"),
                         const QString &btn_cancel = QStringLiteral("No"));

    // Whether the OK button closed the dialog.
    bool ok_clicked() const { return _ok_clicked; }
    // Whether it asks the user to choose (it has a cancel button), rather than only telling.
    bool asks() const { return _asks; }

private slots:
    void _accept();

private:
    bool _ok_clicked = false;
    bool _asks = false;
};

} // namespace dialogs
