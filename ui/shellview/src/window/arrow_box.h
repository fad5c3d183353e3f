#pragma once
// A box that opens a choice: a button that fills it and the arrow that marks it as a choice.

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace shellview {

inline QWidget *arrow_box(const QString &frame_name, QPushButton *button, int height, const QString &arrow_name,
                          int arrow_width)
{
    auto *frame = new QWidget;
    frame->setObjectName(frame_name);
    frame->setFixedHeight(height);
    auto *layout = new QHBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    button->setFixedHeight(height);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *arrow = new QLabel(QStringLiteral("\u25BE"));
    arrow->setObjectName(arrow_name);
    arrow->setFixedWidth(arrow_width);
    arrow->setAlignment(Qt::AlignCenter);
    layout->addWidget(button, 1);
    layout->addWidget(arrow);
    return frame;
}

} // namespace shellview
