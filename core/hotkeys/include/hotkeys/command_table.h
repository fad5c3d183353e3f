#pragma once
// The command table: each snippet's trigger mapped to its body.

#include <hotkeys/hotkeys_export.h>

#include <glyphrun/types.h>

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace hotkeys {

// One snippet as the start program hands it over. An empty para_runs stands for none.
struct CommandEntry {
    QString command;
    glyphrun::SnippetBody body;
};

// Immutable once built; readers share it through a pointer.
using CommandTable = QHash<QString, glyphrun::SnippetBody>;

// Unicode lower-casing of a whole text: a capital sigma that ends a word becomes the final
// sigma, as it is typed in small letters ("ΟΔΟΣ" is "οδος", which toLower() alone gives as "οδοσ").
HOTKEYS_EXPORT QString lower_cased(const QString &text);

// The command with a leading "+" added when missing, lower-cased as a whole.
HOTKEYS_EXPORT QString trigger_for(const QString &command);

// Skips entries without a command or text; a later entry with the same trigger wins.
HOTKEYS_EXPORT std::shared_ptr<const CommandTable> build_command_table(const QList<CommandEntry> &entries);

} // namespace hotkeys
