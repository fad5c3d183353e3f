#pragma once
// One chat message: the user's request at the right with its send time, or an AI answer at the
// left whose text is replaced while it streams in and which can be marked applied or failed.
// Texts are shown as plain text, whatever markup a model's answer holds.

#include "musedeck/musedeck_export.h"

#include <QFrame>
#include <QString>

class QVBoxLayout;

namespace musedeck {

class GrowingTextView;

class MUSEDECK_TEST_EXPORT Bubble : public QFrame {
    Q_OBJECT

public:
    // timestamp is shown under a user bubble's text (never in an AI bubble); applied_label is the
    // badge text of mark_applied, "Applied to editor" when empty.
    explicit Bubble(const QString &text, bool is_user, const QString &timestamp = {},
                    const QString &applied_label = {});

    QString text() const;
    void set_text(const QString &text);
    // Adds the applied badge below the text (one more per call).
    void mark_applied();
    // Gives the text the failed look through its "error" property; the text stays.
    void mark_error();

private:
    QString applied_label_;
    QVBoxLayout *vbox_ = nullptr;
    GrowingTextView *lbl_ = nullptr;
};

} // namespace musedeck
