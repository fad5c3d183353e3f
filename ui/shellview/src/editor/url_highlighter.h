#pragma once
// Draws every URL of the body editor in the link colour, underlined, while it is typed. A display
// overlay only: the document's character formats never change, so nothing is stored or copied.

#include "shellview/shellview_export.h"

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace shellview {

class SHELLVIEW_TEST_EXPORT UrlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT

public:
    // Attaches itself to the editor's document, which owns it.
    explicit UrlHighlighter(QTextDocument *document = nullptr);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat fmt_;
};

} // namespace shellview
