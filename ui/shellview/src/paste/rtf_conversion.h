#pragma once
// RTF to HTML through a hidden Word: Word opens the RTF as a read-only file and copies the
// document, which puts Word's HTML on the clipboard. One hidden instance is started on first
// use and kept for later conversions; it is a Word process of its own, never the user's Word.

#include "shellview/hidden_word.h"
#include "shellview/shellview_export.h"

#include <platform/automation.h>

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <optional>

namespace shellview {

// The bytes of the first format whose lower-cased name contains "rtf" or "rich text format"
// (possibly empty), or none when there is no such format.
SHELLVIEW_TEST_EXPORT std::optional<QByteArray> rtf_bytes_from_mime(const QMimeData *md);

class SHELLVIEW_TEST_EXPORT HiddenWordRtfConverter {
public:
    explicit HiddenWordRtfConverter(platform::Automation &automation);
    ~HiddenWordRtfConverter();
    HiddenWordRtfConverter(const HiddenWordRtfConverter &) = delete;
    HiddenWordRtfConverter &operator=(const HiddenWordRtfConverter &) = delete;

    // The HTML Word put on the clipboard for the RTF, or none when the conversion failed or
    // Word offered no HTML. A failure once Word runs quits it; the document is always closed and
    // the temporary file always deleted. The clipboard then holds Word's copy.
    std::optional<QString> convert(const QByteArray &rtf);

    // Whether a conversion can start at all: a Word runs or one is installed. Starts nothing.
    bool available() noexcept;

    // Quits and forgets the kept instance; nothing when there is none.
    void shutdown() noexcept;

private:
    platform::Object instance();

    platform::Automation &automation_;
    platform::Object word_;
};

// The converter of the process, on the system's automation.
SHELLVIEW_TEST_EXPORT HiddenWordRtfConverter &word_rtf_converter();

} // namespace shellview
