#pragma once
// The chat input: a plain-text box that grows with its text from 46 to 120 px and asks for
// sending on Ctrl+Return or Ctrl+Enter; a plain Return starts a new line.

#include "musedeck/musedeck_export.h"

#include <QTextEdit>

namespace musedeck {

class MUSEDECK_TEST_EXPORT ChatInput : public QTextEdit {
    Q_OBJECT

public:
    explicit ChatInput(QWidget *parent = nullptr);

    static constexpr int MIN_H = 46;
    static constexpr int MAX_H = 120;

signals:
    void send_requested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Paste and drop bring in plain text only.
    void insertFromMimeData(const QMimeData *source) override;

private:
    void _auto_resize(const QSizeF &size);
};

} // namespace musedeck
