#pragma once
// Service configurations for tests, all pointing at loopback servers.

#include "services/service_config.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace testing_config {

// Four distinct access codes of the configured form (54 letters, digits or hyphens, then "==").
inline QString access_code(int index)
{
    return QStringLiteral("Test-%1-").arg(index) + QString(47, QChar(u'a' + index)) + QStringLiteral("==");
}

inline QJsonObject account_section(const QUrl &base)
{
    return QJsonObject{{"base", base.toString()},
                       {"codes",
                        QJsonObject{{"validate_login", access_code(0)},
                                    {"reset_password", access_code(1)},
                                    {"change_password", access_code(2)},
                                    {"update_profile", access_code(3)}}}};
}

// A configuration text parsed as if read from a file in folder (where "ca_file" is looked for).
inline services::ServiceConfig parsed(const QJsonObject &root, const QString &folder = QStringLiteral("/nonexistent"))
{
    auto config =
        services::ServiceConfig::parse(QJsonDocument(root).toJson(), folder + QStringLiteral("/services.json"));
    if (!config)
        qFatal("test configuration rejected: %s", qPrintable(config.error().text()));
    return *config;
}

// The AI service at origin with key, trusting ca_file when given, and an account service there too.
inline services::ServiceConfig loopback(const QUrl &origin, const QString &key, const QString &ca_file = {})
{
    QJsonObject root{{"ai_service", QJsonObject{{"origin", origin.toString()}, {"key", key}}},
                     {"account_service", account_section(origin)}};
    if (!ca_file.isEmpty())
        root.insert("ca_file", ca_file);
    return parsed(root);
}

} // namespace testing_config
