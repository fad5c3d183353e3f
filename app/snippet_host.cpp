#include "snippet_host.h"

#include "logging.h"

#include <glyphrun/clipboard_html.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

#include <utility>

namespace app {

namespace {

// The snippet's flavours on the clipboard. The first read of one of them is the target's paste
// (other programs asking which flavours there are read none).
class PastedSnippet final : public QMimeData {
public:
    explicit PastedSnippet(std::function<void()> pasted) : pasted_(std::move(pasted)) {}

protected:
    QVariant retrieveData(const QString &mime_type, QMetaType type) const override
    {
        if (pasted_)
            std::exchange(pasted_, nullptr)();
        return QMimeData::retrieveData(mime_type, type);
    }

private:
    mutable std::function<void()> pasted_;
};

} // namespace

SnippetHost::SnippetHost(SnippetLibrary &library, QObject *parent) : QObject(parent), library_(library)
{
}

void SnippetHost::increment_snippet_usage(const QString &trigger)
{
    library_.record_use(trigger);
}

bool SnippetHost::set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted)
{
    auto *data = new PastedSnippet(std::move(pasted));
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(glyphrun::with_fragment_markers(html));
    const QPointer<QMimeData> put = data;
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data);
    if (clipboard->ownsClipboard())
        return true;
    // Where the clipboard cannot say who owns it, it hands back what was put; reading that here
    // would count as the target's paste.
    const QMimeData *now = clipboard->mimeData();
    if (now && (now == put || now->text() == text))
        return true;
    qCWarning(lc_app) << "the clipboard did not take the snippet: another program may hold it";
    return false;
}

} // namespace app
