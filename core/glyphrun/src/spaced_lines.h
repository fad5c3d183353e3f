#pragma once
// The spaced-line flags over lines given as views, so callers that split a text once need
// not copy its lines.

#include <QJsonValue>
#include <QList>
#include <QStringView>

namespace glyphrun::detail {

// As glyphrun::spaced_lines.
QList<bool> spaced_line_flags(const QList<QStringView> &lines, const QJsonValue &para_runs);

} // namespace glyphrun::detail
