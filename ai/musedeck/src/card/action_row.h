#pragma once
// One quick-action row of the welcome card: emoji, title, description and an arrow. A left click
// or Return picks it; Up and Down move between the rows of its tab, and Up on the first row goes
// to the last tab button.

#include "musedeck/musedeck_export.h"

#include <QFrame>
#include <QList>
#include <QString>

class QPushButton;

namespace musedeck {

class MUSEDECK_TEST_EXPORT ActionRow : public QFrame {
    Q_OBJECT

public:
    // tint: the "tint" property of the row and its emoji, one of text::TINTS.
    explicit ActionRow(const QString &emoji, const QString &title, const QString &desc,
                       const QString &tint = QStringLiteral("purple"), QWidget *parent = nullptr);

    // The rows of the tab in display order and the tab buttons, for the arrow keys.
    void set_navigation(const QList<ActionRow *> &rows, const QList<QPushButton *> &tab_btns);

signals:
    void clicked_action();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QList<ActionRow *> nav_rows_;
    QList<QPushButton *> nav_tab_btns_;
};

} // namespace musedeck
