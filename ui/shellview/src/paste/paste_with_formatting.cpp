/*
 * Offers and runs a paste that converts RTF-only clipboard data to HTML. The clipboard's formats
 * are first copied byte for byte. The converter then turns the RTF into HTML, which goes through
 * the editor's insertion together with the saved plain text. Afterwards the snapshot is written
 * back to the clipboard. Without RTF, or after a failed conversion, the ordinary paste runs
 * instead.
 */
#include "paste/paste_with_formatting.h"

#include "common/html_scan.h"

#include <QClipboard>
#include <QGuiApplication>

#include <utility>
#include <vector>

namespace shellview {

const QString PASTE_WITH_FORMATTING_TEXT = QStringLiteral("Paste with Formatting");

namespace {

// A byte copy of every format of the clipboard, in its order.
using Snapshot = std::vector<std::pair<QString, QByteArray>>;

Snapshot snapshot_of(const QMimeData *md)
{
    Snapshot snapshot;
    for (const QString &name : md->formats())
        snapshot.emplace_back(name, md->data(name));
    return snapshot;
}

void restore(const Snapshot &snapshot)
{
    // The clipboard takes ownership of the new data, so it is allocated here and never deleted.
    auto *restored = new QMimeData;
    for (const auto &[name, bytes] : snapshot)
        restored->setData(name, bytes);
    QGuiApplication::clipboard()->setMimeData(restored);
}

} // namespace

bool paste_with_formatting_available(bool editor_enabled, bool word_available, const QMimeData *clipboard)
{
    if (!editor_enabled || !word_available || !clipboard || clipboard->hasHtml())
        return false;
    const std::optional<QByteArray> rtf = rtf_bytes_from_mime(clipboard);
    return rtf && !rtf->isEmpty();
}

QAction *add_paste_with_formatting_action(QMenu *menu, bool enabled)
{
    auto *action = new QAction(PASTE_WITH_FORMATTING_TEXT, menu);
    action->setEnabled(enabled);
    for (QAction *entry : menu->actions()) {
        // "&Paste" becomes "paste" and matches. "Paste Special" would match too, and only the
        // first match counts.
        if (detail::trimmed_ws(QString(entry->text()).remove(u'&')).toLower().startsWith(u"paste")) {
            menu->insertAction(entry, action);
            return action;
        }
    }
    menu->addAction(action);
    return action;
}

void paste_with_formatting(HiddenWordRtfConverter &converter, const PasteRoads &roads)
{
    const QMimeData *current = QGuiApplication::clipboard()->mimeData();
    const std::optional<QByteArray> rtf = current ? rtf_bytes_from_mime(current) : std::nullopt;
    if (!rtf || rtf->isEmpty()) {
        roads.paste();
        return;
    }
    // Taken before Word touches the clipboard.
    const Snapshot snapshot = snapshot_of(current);
    // The plain text goes beside the converted HTML, so the paste pipeline can fall back to it
    // when the HTML holds no text, and can take image texts from it.
    const std::optional<QString> saved_text = current->hasText() ? std::optional(current->text()) : std::nullopt;

    const std::optional<QString> html = converter.convert(*rtf);
    if (!html || html->isEmpty()) {
        // Word may have copied before failing: the user's data goes back first, so the
        // ordinary paste pastes what the user copied and the clipboard keeps it.
        restore(snapshot);
        roads.paste();
        return;
    }
    QMimeData converted;
    converted.setHtml(*html);
    if (saved_text)
        converted.setText(*saved_text);
    roads.insert(&converted);
    // The clipboard is restored only after the insertion, which reads the stack-held data before
    // this function returns.
    restore(snapshot);
}

} // namespace shellview
