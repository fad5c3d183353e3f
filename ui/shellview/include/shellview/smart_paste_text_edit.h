#pragma once
// The snippet body editor (the main window's bodyField).

#include <QTextEdit>

#include "shellview/shellview_export.h"

namespace shellview {

class SHELLVIEW_EXPORT SmartPasteTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // Shows text in DEFAULT_BODY_FONT at DEFAULT_BODY_SIZE points unless a format says otherwise;
    // QTextEdit's own rich-text paste is off.
    explicit SmartPasteTextEdit(QWidget *parent = nullptr);
};

} // namespace shellview
