#pragma once
// Snippet bodies for the load and store tests, written as JSON for readable failures.

#include <QJsonArray>
#include <QJsonDocument>
#include <glyphrun/types.h>

// The five items as one compact JSON text; 12 and 12.0 read the same.
inline QString body_json(const glyphrun::SnippetBody &body)
{
    const QJsonArray all{body.encoded_text, body.font_runs, body.size_runs, body.link_runs, body.para_runs};
    return QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact));
}

inline QJsonArray runs(const char *json) { return QJsonDocument::fromJson(json).array(); }
