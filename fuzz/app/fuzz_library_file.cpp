// Any bytes as the library file: reading never fails badly, a library that was read takes a use
// of its first command and is written, and reading the written file again gives exactly what was
// written, with the one use counted or the count left alone when it holds no number.
#include "library_disk.h"
#include "library_file.h"
#include "library_index.h"
#include "library_records.h"

#include <hotkeys/command_table.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void check(bool holds)
{
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath("library.json");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    // A large file is cut into runs of items parsed apart: they hold what the whole text holds,
    // and the text is put back byte for byte.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QByteArray cut = bytes;
    cut.detach();
    if (const std::optional<app::LibraryPieces> pieces = app::split_library(cut, 3)) {
        const app::ParsedLibrary whole = app::parse_library(bytes);
        if (const std::optional<app::ParsedLibrary> parsed = app::parse_pieces(*pieces)) {
            check(whole.error.isEmpty());
            check(parsed->records == whole.records && parsed->header == whole.header);
        }
        app::join_library(cut, *pieces);
        check(cut == bytes);
    }
    app::LibraryDisk disk(path);
    const app::ReadLibrary opened = disk.open();
    if (!opened.error.isEmpty()) {
        // Refused: never written over.
        const app::LibraryDisk::Write write = disk.write({}, {}, 0);
        check(!write.written);
        QFile file(path);
        check(file.open(QIODevice::ReadOnly));
        check(file.readAll() == QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
        return 0;
    }
    QString trigger = "+none";
    for (const app::SnippetRecord &record : opened.records) {
        const QString &command = record.text(app::SnippetRecord::Text::Command);
        if (!command.isEmpty()) {
            trigger = hotkeys::trigger_for(command);
            break;
        }
    }
    app::SnippetRecords expected = opened.records;
    const qsizetype chosen = app::LibraryIndex(expected).chosen(trigger);
    if (chosen >= 0) {
        const app::SnippetRecord before = expected[chosen];
        if (app::count_uses(expected[chosen]) == app::UseResult::NotANumber)
            check(expected[chosen] == before);
    }
    const app::LibraryDisk::Write write = disk.write(expected, opened.header, 0);
    check(write.written);
    const app::ReadLibrary reread = app::read_library(path);
    check(reread.error.isEmpty());
    check(reread.records == expected);
    check(reread.header == opened.header);
    check(!disk.reload().changed);
    return 0;
}
