#include "services/scrubber.h"

#include <QRegularExpression>
#include <QUrl>

namespace services {
namespace {

const QString hidden = QStringLiteral("[hidden]");

// An absolute URL or an absolute path followed by a query or fragment; group 1 is what stays.
const QRegularExpression &query_pattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(((?:\b[A-Za-z][A-Za-z0-9+.\-]*://|(?<![^\s"'(<>=])/)[^\s?#"'<>]*)[?#][^\s"'<>]*)"));
    return pattern;
}

} // namespace

Scrubber::Scrubber(const QStringList &secrets)
{
    for (const QString &secret : secrets) {
        if (secret.isEmpty())
            continue;
        m_plain.append(secret);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        if (encoded != secret)
            m_encoded.append(encoded);
    }
    // The longest first, so a secret that contains another is hidden whole.
    const auto longest_first = [](const QString &a, const QString &b) { return a.size() > b.size(); };
    std::sort(m_plain.begin(), m_plain.end(), longest_first);
    std::sort(m_encoded.begin(), m_encoded.end(), longest_first);
}

QString Scrubber::clean(const QString &text) const
{
    QString result = text;
    for (const QString &secret : m_plain)
        result.replace(secret, hidden);
    for (const QString &secret : m_encoded)
        result.replace(secret, hidden, Qt::CaseInsensitive);
    result.replace(query_pattern(), QStringLiteral("\\1"));
    return result;
}

} // namespace services
