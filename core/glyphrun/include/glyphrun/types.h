#pragma once
// Value types shared by every user of a snippet body.

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace glyphrun {

// A stretch of plain text in one style; offsets count code points, end excluded.
struct StyleRun {
    qsizetype start = 0;
    qsizetype end = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const StyleRun &, const StyleRun &) = default;
};

// A validated stored run: code-point offsets into plain with 0 <= start < end <= length.
template <typename Value>
struct Run {
    qsizetype start = 0;
    qsizetype end = 0;
    Value value{};
    friend bool operator==(const Run &, const Run &) = default;
};

using FontRun = Run<QString>;  // font family
using SizeRun = Run<double>;   // point size; an integer size is held exactly
using LinkRun = Run<QString>;  // href
// A raw paragraph spacing spec as stored; clean_para_spec turns it into a ParaSpec.
using ParaRun = Run<QJsonObject>;

// Canonical paragraph spacing: "before", "after", optional "auto_before"/"auto_after",
// then "line_pt" with "exact", or "line". Stored with sorted keys.
using ParaSpec = QJsonObject;

// A snippet body as stored and handed between the editor, the start program and the
// listener. The run lists stay as stored (loosely typed JSON) until valid_runs reads them.
struct SnippetBody {
    QString encoded_text;
    QJsonArray font_runs;
    QJsonArray size_runs;
    QJsonArray link_runs;
    QJsonArray para_runs;
    friend bool operator==(const SnippetBody &, const SnippetBody &) = default;
};

} // namespace glyphrun
