#include "snippet_host.h"

#include "logging.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QRegularExpression>

namespace app {

SnippetHost::SnippetHost(SnippetLibrary &library, QObject *parent) : QObject(parent), library_(library) {}

void SnippetHost::increment_snippet_usage(const QString &trigger)
{
    if (!library_.record_use(trigger) && !library_.error().isEmpty())
        qCWarning(lc_app).noquote() << library_.error();
}

bool SnippetHost::set_clipboard_rich(const QString &html, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    if (!html.isEmpty())
        data->setHtml(with_fragment_markers(html));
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

QString with_fragment_markers(const QString &html)
{
    if (html.contains(QLatin1String("<!--StartFragment")))
        return html;
    static const QRegularExpression body_open(QStringLiteral("<body\\b[^>]*>"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch open = body_open.match(html);
    const qsizetype close = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (!open.hasMatch() || close < open.capturedEnd())
        return QStringLiteral("<!--StartFragment-->") + html + QStringLiteral("<!--EndFragment-->");
    QString marked = html;
    marked.insert(close, QLatin1String("<!--EndFragment-->"));
    marked.insert(open.capturedEnd(), QLatin1String("<!--StartFragment-->"));
    return marked;
}

} // namespace app
