#pragma once
// Thin vertical lines between groups of controls; the object name is the style sheet's hook.

#include <QFrame>

namespace shellview {

inline QFrame *vertical_divider(const QString &obj_name, int height)
{
    auto *divider = new QFrame;
    divider->setObjectName(obj_name);
    divider->setFrameShape(QFrame::VLine);
    divider->setFixedSize(1, height);
    return divider;
}

} // namespace shellview
