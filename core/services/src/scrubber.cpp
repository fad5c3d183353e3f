#include "services/scrubber.h"

#include <QRegularExpression>
#include <QUrl>

namespace services {
namespace {

const QString hidden = QStringLiteral("[hidden]");

// An absolute URL or an absolute path followed by a query or fragment; group 1 is what stays.
const QRegularExpression &query_pattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(((?:\b[A-Za-z][A-Za-z0-9+.\-]*://|(?<![^\s"'(<>=])/)[^\s?#"'<>]*)[?#][^\s"'<>]*)"));
    return pattern;
}

} // namespace

Scrubber::Scrubber(const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        plain_.append(secret);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret)
            encoded_.append(encoded);
    }
    // The longest first, so a secret that contains another is hidden whole.
    const auto longest_first = [](const QString &a, const QString &b) { return a.size() > b.size(); };
    std::sort(plain_.begin(), plain_.end(), longest_first);
    std::sort(encoded_.begin(), encoded_.end(), longest_first);
}

QString Scrubber::clean(const QString &text) const
{
    QString result = text;
    for (const QString &secret : plain_)
        result.replace(secret, hidden);
    for (const QString &secret : encoded_)
        result.replace(secret, hidden, Qt::CaseInsensitive);
    result.replace(query_pattern(), QStringLiteral("\\1"));
    return result;
}

} // namespace services
