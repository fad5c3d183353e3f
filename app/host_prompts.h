#pragma once
// The questions and messages of the main window, asked through the themed dialogs. The window
// reaches them through this class only, so a test can answer them instead of a user.

#include <QString>

class QWidget;

namespace app {

enum class UnsavedChoice { Save, Discard, Cancel };

class HostPrompts {
public:
    virtual ~HostPrompts() = default;

    // What to do with unsaved changes of the snippet named name before leaving it.
    virtual UnsavedChoice ask_unsaved(QWidget *parent, const QString &name);
    // Whether the user confirms a deletion described by message.
    virtual bool confirm_delete(QWidget *parent, const QString &title, const QString &message);
    // A line of text, or nothing after Cancel.
    virtual bool ask_text(QWidget *parent, const QString &title, const QString &label, QString &text);
    // Tells the user why something could not be done.
    virtual void tell_problem(QWidget *parent, const QString &title, const QString &message);
    virtual void tell_info(QWidget *parent, const QString &title, const QString &message);
};

} // namespace app
