/*
 * Gives paste tests a TestEditor that exposes SmartPasteTextEdit's protected mime-data hooks.
 * paste_html and paste_text feed a QMimeData through insertFromMimeData, as a clipboard paste
 * would. fixture reads sample files by name, and stored_body turns the body encoding into five
 * newline-joined lines that a test can compare as one string.
 */
#pragma once
// The body editor with its protected copy and paste reachable, and the stored body as text.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeData>

#include "document/body_store.h"
#include "editor/smart_paste_text_edit.h"

struct TestEditor : shellview::SmartPasteTextEdit {
    using SmartPasteTextEdit::canInsertFromMimeData;
    using SmartPasteTextEdit::createMimeDataFromSelection;
    using SmartPasteTextEdit::insertFromMimeData;
};

inline QString fixture(const QString &name)
{
    // PASTE_FIXTURES is the directory given at build time; a file that cannot be opened yields an
    // empty string, so a missing fixture shows up as an empty paste rather than an error.
    QFile file(QStringLiteral(PASTE_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

inline QString json(const QJsonArray &runs)
{
    return QString::fromUtf8(QJsonDocument(runs).toJson(QJsonDocument::Compact));
}

// The five stored items, one per line.
inline QString stored_body(const QTextEdit *editor)
{
    const glyphrun::SnippetBody body = shellview::encode_body_field(editor);
    // Fixed order: the encoded text first, then the font, size, link and paragraph runs, each as
    // compact JSON on its own line.
    return QStringList{body.encoded_text, json(body.font_runs), json(body.size_runs), json(body.link_runs),
                       json(body.para_runs)}
        .join(u'\n');
}

inline void paste_html(TestEditor &editor, const QString &html, const QString &text = QString())
{
    QMimeData md;
    md.setHtml(html);
    // A null text leaves the mime data HTML-only, while an empty but non-null string still sets a
    // plain-text part.
    if (!text.isNull())
        md.setText(text);
    editor.insertFromMimeData(&md);
}

inline void paste_text(TestEditor &editor, const QString &text)
{
    QMimeData md;
    md.setText(text);
    editor.insertFromMimeData(&md);
}
