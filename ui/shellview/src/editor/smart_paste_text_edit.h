#pragma once
// The snippet body editor (the main window's bodyField).

#include "shellview/shellview_export.h"

#include <QMimeData>
#include <QTextEdit>

namespace shellview {

class HiddenWordRtfConverter;

class SHELLVIEW_TEST_EXPORT SmartPasteTextEdit : public QTextEdit {
    Q_OBJECT

public:
    // Shows text in DEFAULT_BODY_FONT at DEFAULT_BODY_SIZE points unless a format says otherwise;
    // QTextEdit's own rich-text paste is off.
    explicit SmartPasteTextEdit(QWidget *parent = nullptr);

    // The context menu's "Paste with Formatting": RTF converted through the hidden Word.
    void paste_with_formatting();
    // The converter "Paste with Formatting" uses; the process's own unless set (tests).
    void set_rtf_converter(HiddenWordRtfConverter *converter) { rtf_converter_ = converter; }

signals:
    // Undo or Redo chosen in the context menu, when something listens: the window's editor
    // behaviour then takes the step, as it does for the keys and the toolbar buttons.
    void history_step_requested(bool redo);

protected:
    // Copy, cut and drag: HTML and the encoded text of the selection.
    QMimeData *createMimeDataFromSelection() const override;
    // HTML-only and text-only data are accepted although Qt's rich-text paste is off.
    bool canInsertFromMimeData(const QMimeData *source) const override;
    // Paste and drop through the paste pipeline.
    void insertFromMimeData(const QMimeData *source) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // On an empty body the typing format outlasts keys that type nothing (arrows, Home, End...).
    void keyPressEvent(QKeyEvent *event) override;

private:
    HiddenWordRtfConverter &rtf_converter() const;

    HiddenWordRtfConverter *rtf_converter_ = nullptr;
};

} // namespace shellview
