#include "hotkeys/command_table.h"

namespace hotkeys {

QString trigger_for(const QString &command)
{
    return (command.startsWith(u'+') ? command : u'+' + command).toLower();
}

std::shared_ptr<const CommandTable> build_command_table(const QList<CommandEntry> &entries)
{
    auto table = std::make_shared<CommandTable>();
    table->reserve(entries.size());
    for (const CommandEntry &entry : entries) {
        if (entry.command.isEmpty() || entry.body.encoded_text.isEmpty())
            continue;
        table->insert(trigger_for(entry.command), entry.body);
    }
    return table;
}

} // namespace hotkeys
