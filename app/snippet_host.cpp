#include "snippet_host.h"

#include "logging.h"

#include <glyphrun/clipboard_html.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <utility>

namespace app {

namespace {

// The snippet's flavours on the clipboard. Each read of one of them is a paste's (other programs
// asking which flavours there are read none, nor does a look for a flavour it lacks): a target
// that pastes late may read it for the Ctrl+V of the snippet before, and then for its own. Until
// its first read the snippet is marked as an expansion; pasted again later by hand, it is an
// ordinary paste.
class PastedSnippet final : public QMimeData {
public:
    explicit PastedSnippet(std::function<void()> pasted) : pasted_(std::move(pasted))
    {
        setData(QString::fromLatin1(glyphrun::EXPANSION_FLAVOUR), QByteArrayLiteral("1"));
    }

    QStringList formats() const override
    {
        QStringList all = QMimeData::formats();
        if (read_)
            all.removeAll(QString::fromLatin1(glyphrun::EXPANSION_FLAVOUR));
        return all;
    }

protected:
    QVariant retrieveData(const QString &mime_type, QMetaType type) const override
    {
        if (hasFormat(mime_type)) {
            read_ = true;
            if (pasted_)
                pasted_();
        }
        return QMimeData::retrieveData(mime_type, type);
    }

private:
    const std::function<void()> pasted_;
    mutable bool read_ = false;
};

// Whether the clipboard still holds put: it was neither replaced in this program (which deletes
// it) nor taken over by another program's copy. Where the clipboard cannot say who owns it, it
// hands back what was put. Reads nothing, which would count as the target's paste.
bool clipboard_holds(const QPointer<QMimeData> &put)
{
    if (put.isNull())
        return false;
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard->ownsClipboard() || clipboard->mimeData() == put;
}

} // namespace

SnippetHost::SnippetHost(SnippetLibrary &library, QObject *parent) : QObject(parent), library_(library)
{
    // Another program's copy takes the clipboard over: the snippet is gone unread, and the
    // listener need not wait for its paste.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard && gone_ && !clipboard_holds(put_))
            std::exchange(gone_, nullptr)();
    });
}

void SnippetHost::increment_snippet_usage(const QString &trigger)
{
    library_.record_use(trigger);
}

bool SnippetHost::set_clipboard_rich(const QString &html, const QString &text, std::function<void()> pasted,
                                     std::function<void()> gone, const std::function<void()> &at_due)
{
    auto data = std::make_unique<PastedSnippet>(std::move(pasted));
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(glyphrun::with_fragment_markers(html));
    if (at_due)
        at_due();
    // The last snippet leaves the clipboard for this one.
    if (gone_)
        std::exchange(gone_, nullptr)();
    put_ = data.get();
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setMimeData(data.release());
    // Some clipboards hand back a copy of what was put. Asked only then: on X11 each question is
    // a round trip to the server.
    const auto holds_copy = [&] {
        const QMimeData *now = clipboard->mimeData();
        return now && now->text() == text;
    };
    if (clipboard_holds(put_) || holds_copy()) {
        gone_ = std::move(gone);
        return true;
    }
    qCWarning(lc_app) << "the clipboard did not take the snippet: another program may hold it";
    return false;
}

} // namespace app
