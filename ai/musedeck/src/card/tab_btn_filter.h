#pragma once
// Arrow keys on the welcome card's tab buttons: Left and Right move to the neighbouring tab and
// switch to it, Down goes to the first item of the actions area.

#include "musedeck/musedeck_export.h"

#include <QList>
#include <QObject>

class QPushButton;
class QWidget;

namespace musedeck {

class MUSEDECK_TEST_EXPORT TabBtnFilter : public QObject {
    Q_OBJECT

public:
    TabBtnFilter(QObject *parent, const QList<QPushButton *> &btns, QWidget *actions_container);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<QPushButton *> btns_;
    QWidget *container_;
};

} // namespace musedeck
