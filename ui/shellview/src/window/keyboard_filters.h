#pragma once
// Event filters that make the main window usable from the keyboard alone. Each eventFilter
// returns true when it consumed the event and false to let it through unchanged.

#include "shellview/shellview_export.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QListWidget;
class QWidget;

namespace shellview::detail {

// On a list: Tab and Shift+Tab step through the rows instead of leaving the list; Tab on the
// last row moves on along the Tab chain, Shift+Tab or Up on the first row returns to the plus
// button. Entering a list that has rows but no current row makes the first row current.
class SHELLVIEW_TEST_EXPORT ListNavFilter : public QObject {
    Q_OBJECT

public:
    ListNavFilter(QObject *parent, QWidget *plus_btn = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> plus_btn_;
};

// On a plus button: Down moves the focus into the list below it.
class PlusBtnFilter : public QObject {
    Q_OBJECT

public:
    PlusBtnFilter(QObject *parent, QListWidget *list_widget);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QListWidget> list_;
};

// Mirrors the keyboard focus of the inner widgets onto their frame as the dynamic property
// "focusWithin", which style sheets select on (they have no focus-within state of their own).
// A child of the frame; it watches the inner widgets, not the frame.
class FocusWithinFilter : public QObject {
    Q_OBJECT

public:
    FocusWithinFilter(QWidget *frame, const QList<QWidget *> &inner);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *frame_;
};

} // namespace shellview::detail
