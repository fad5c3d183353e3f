#pragma once
// The main window, built and shown, with a body editor that the editor tests fill from a short
// description and read back in the same notation:
//   lines are separated by "\n"; "<hr>" alone on a line is a separator line; "[😀]" is an emoji
//   picture; "|" is the caret and "{" the anchor of a selection; "↵" is a soft line break; a
//   line's spacing follows it as " ↑top" and " ↓bottom" in pixels.
// Filler lines around the body give the view room to scroll; they are never part of a dump.

#include "document/document_encoding.h"
#include "document/paragraph_spacing.h"
#include "document/separators.h"
#include "emoji/emoji_images.h"
#include "window/window_fixture.h"

#include <glyphrun/code_points.h>

#include <QKeySequence>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

inline constexpr QStringView SOFT_BREAK_MARK = u"\u21B5";

// A window as the start program shows it, with the keyboard focus in the body editor.
inline void show_with_body_focus(HostWindow &window)
{
    window._build_ui();
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.bodyField->setFocus();
}

inline void set_body(HostWindow &window, const QString &description, int filler = 0)
{
    QTextEdit *edit = window.bodyField;
    QTextDocument *doc = edit->document();
    doc->setUndoRedoEnabled(false);
    edit->clear();
    QTextCursor cursor(doc);
    int caret = -1, anchor = -1;
    const QStringList fill(filler, QStringLiteral("filler"));
    const QStringList lines = fill + description.split(u'\n') + fill;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        const QString &line = lines[i];
        QString bare = line;
        bare.remove(u'|').remove(u'{');
        if (bare == u"<hr>") {
            if (line.contains(u'|'))
                caret = cursor.position();
            if (line.contains(u'{'))
                anchor = cursor.position();
            shellview::set_separator(cursor, true);
            continue;
        }
        // Plain text goes in a stretch at a time.
        QString pending;
        const auto flush = [&] {
            cursor.insertText(pending);
            pending.clear();
        };
        for (qsizetype k = 0; k < line.size(); ++k) {
            if (line[k] == u'|') {
                flush();
                caret = cursor.position();
            } else if (line[k] == u'{') {
                flush();
                anchor = cursor.position();
            } else if (line[k] == u'[') {
                flush();
                const qsizetype close = line.indexOf(u']', k);
                shellview::insert_emoji_image(cursor, line.sliced(k + 1, close - k - 1), 12, 1.0);
                k = close;
            } else if (QStringView(line).sliced(k).startsWith(SOFT_BREAK_MARK)) {
                pending += QChar::LineSeparator;
            } else {
                pending += line[k];
            }
        }
        flush();
    }
    shellview::apply_paragraph_spacing(doc);
    doc->setUndoRedoEnabled(true);

    QTextCursor placed(doc);
    placed.setPosition(anchor >= 0 ? anchor : std::max(caret, 0));
    placed.setPosition(std::max(caret, 0), QTextCursor::KeepAnchor);
    edit->setTextCursor(placed);
    // The caret's line in the middle of the view, which can so scroll either way.
    QCoreApplication::processEvents();
    QScrollBar *bar = edit->verticalScrollBar();
    bar->setValue(bar->value() + edit->cursorRect().center().y() - edit->viewport()->height() / 2);
}

inline QString spacing_text(double px)
{
    return QString::number(px, 'g', 4);
}

inline QString dump(const HostWindow &window, int filler = 0, bool with_caret = true)
{
    const QTextEdit *edit = window.bodyField;
    QTextDocument *doc = edit->document();
    const QTextCursor caret = edit->textCursor();
    const auto marks = [&](int pos) {
        QString out;
        if (!with_caret)
            return out;
        if (caret.hasSelection() && caret.anchor() == pos)
            out += u'{';
        if (caret.position() == pos)
            out += u'|';
        return out;
    };
    QStringList lines;
    for (QTextBlock block = doc->findBlockByNumber(filler);
         block.isValid() && block.blockNumber() < doc->blockCount() - filler; block = block.next()) {
        QString line = shellview::is_separator_block(block) ? QStringLiteral("<hr>") : QString();
        const QString text = block.text();
        for (qsizetype k = 0; k < text.size(); ++k) {
            line += marks(block.position() + int(k));
            if (text[k] == QChar::ObjectReplacementCharacter) {
                QTextCursor at(doc);
                at.setPosition(block.position() + int(k) + 1);
                line += u'[' + shellview::picture_emoji(at.charFormat()) + u']';
            } else if (text[k] == QChar::LineSeparator) {
                line += SOFT_BREAK_MARK;
            } else {
                line += text[k];
            }
        }
        line += marks(block.position() + int(text.size()));
        const QTextBlockFormat fmt = block.blockFormat();
        if (fmt.topMargin() > 0)
            line += QStringLiteral(" \u2191") + spacing_text(fmt.topMargin());
        if (fmt.bottomMargin() > 0)
            line += QStringLiteral(" \u2193") + spacing_text(fmt.bottomMargin());
        lines << line;
    }
    return lines.join(u'\n');
}

// Keys in angle brackets ("<Return>", "<Shift+Return>", "<Ctrl+Z>"), anything else typed as text.
inline void press(QWidget *widget, const QString &keys)
{
    static const QRegularExpression key_re(QStringLiteral("<([^>]+)>"));
    qsizetype at = 0;
    const auto type = [widget](QStringView text) {
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype from = i;
            glyphrun::next_code_point(text, i);
            const QString unit = text.sliced(from, i - from).toString();
            if (unit.size() == 1 && unit[0].unicode() >= 0x20 && unit[0].unicode() < 0x7f)
                QTest::keyClick(widget, char(unit[0].unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, unit, Qt::NoModifier);
        }
    };
    for (auto it = key_re.globalMatch(keys); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        type(QStringView(keys).sliced(at, m.capturedStart() - at));
        const QKeyCombination key = QKeySequence::fromString(m.captured(1), QKeySequence::PortableText)[0];
        QTest::keyClick(widget, key.key(), key.keyboardModifiers());
        at = m.capturedEnd();
    }
    type(QStringView(keys).sliced(at));
}

// The document as the undo check compares it: text, separators, spacing and every stored run.
struct BodySnapshot {
    QString lines;
    shellview::EncodedDocument stored;
    friend bool operator==(const BodySnapshot &, const BodySnapshot &) = default;
};

inline BodySnapshot snapshot(const HostWindow &window, int filler = 0)
{
    return {dump(window, filler, false), shellview::encode_document_full(window.bodyField->document())};
}
