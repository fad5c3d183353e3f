#include "snippet_host.h"

#include "logging.h"

#include <glyphrun/clipboard_html.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace app {

SnippetHost::SnippetHost(SnippetLibrary &library, QObject *parent) : QObject(parent), library_(library) {}

void SnippetHost::increment_snippet_usage(const QString &trigger)
{
    library_.record_use(trigger);
}

bool SnippetHost::set_clipboard_rich(const QString &html, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(glyphrun::with_fragment_markers(html));
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    if (clipboard->ownsClipboard())
        return true;
    const QMimeData *now = clipboard->mimeData();
    if (now && now->text() == text)
        return true;
    qCWarning(lc_app) << "the clipboard did not take the snippet: another program may hold it";
    return false;
}

} // namespace app
