#include "paste/rtf_conversion.h"

#include "common/logging.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTemporaryFile>

namespace shellview {

namespace {

using platform::Object;
using platform::Text;

Text text(const QString &s)
{
    return Text(reinterpret_cast<const char16_t *>(s.utf16()), size_t(s.size()));
}

const platform::TextView WORD = u"Word.Application";

// Office's msoAutomationSecurityForceDisable: no macro of the opened file runs.
constexpr int FORCE_DISABLE_MACROS = 3;
// Word's wdAlertsNone.
constexpr int NO_ALERTS = 0;

} // namespace

std::optional<QByteArray> rtf_bytes_from_mime(const QMimeData *md)
{
    if (!md)
        return std::nullopt;
    // Qt on Windows offers the native RTF under a name of its own making, hence the search.
    for (const QString &name : md->formats()) {
        const QString lower = name.toLower();
        if (lower.contains(u"rtf") || lower.contains(u"rich text format"))
            return md->data(name);
    }
    return std::nullopt;
}

HiddenWordRtfConverter::HiddenWordRtfConverter(platform::Automation &automation) : automation_(automation)
{
}

HiddenWordRtfConverter::~HiddenWordRtfConverter()
{
    shutdown();
}

Object HiddenWordRtfConverter::instance()
{
    if (word_) {
        try {
            word_.get(u"Visible"); // liveness probe
            return word_;
        } catch (...) {
            word_ = Object(); // dead: released, not quit
        }
    }
    automation_.initialize_thread();
    const Object word = automation_.create(WORD);
    try {
        word.put(u"Visible", false);
        word.put(u"DisplayAlerts", NO_ALERTS);
        word.put(u"AutomationSecurity", FORCE_DISABLE_MACROS);
    } catch (...) {
        // A half set-up instance is never kept, nor left running.
        try {
            word.call(u"Quit");
        } catch (...) {
        }
        throw;
    }
    word_ = word;
    return word_;
}

bool HiddenWordRtfConverter::available() noexcept
{
    if (word_)
        return true;
    automation_.initialize_thread();
    return automation_.installed(WORD);
}

void HiddenWordRtfConverter::shutdown() noexcept
{
    if (!word_)
        return;
    try {
        word_.call(u"Quit");
    } catch (...) {
    }
    word_ = Object();
}

std::optional<QString> HiddenWordRtfConverter::convert(const QByteArray &rtf)
{
    std::optional<QString> result;
    Object doc;
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/zub-paste-XXXXXX.rtf"));
    bool failed = false;
    try {
        // Word must find the file complete and closed.
        if (!file.open() || file.write(rtf) != rtf.size() || !file.flush())
            throw platform::AutomationError("the temporary RTF file could not be written");
        file.close();
        const Object word = instance();
        // Open(FileName, ConfirmConversions, ReadOnly, AddToRecentFiles)
        doc = word.get_object(u"Documents")
                  .call_object(u"Open", {text(QDir::toNativeSeparators(file.fileName())), false, true, false});
        doc.get_object(u"Content").call(u"Copy");
        doc.call(u"Close", {false});
        doc = Object();
        const QMimeData *md = QGuiApplication::clipboard()->mimeData();
        if (md && md->hasHtml())
            result = md->html();
        else
            qCWarning(lc_shellview) << "Word converted the RTF but put no HTML on the clipboard";
    } catch (const std::exception &error) {
        qCWarning(lc_shellview) << "the RTF could not be converted through Word:" << error.what();
        failed = true;
        result.reset();
    } catch (...) {
        qCWarning(lc_shellview) << "the RTF could not be converted through Word";
        failed = true;
        result.reset();
    }
    if (doc) {
        try {
            doc.call(u"Close", {false});
        } catch (...) {
        }
    }
    // The next conversion starts a fresh Word; the document was closed first.
    if (failed)
        shutdown();
    file.remove();
    return result;
}

HiddenWordRtfConverter &word_rtf_converter()
{
    // Never destroyed: quitting Word is shutdown_word_com_instance's, called while COM still works.
    static auto *converter = new HiddenWordRtfConverter(platform::system_automation());
    return *converter;
}

void shutdown_word_com_instance()
{
    word_rtf_converter().shutdown();
}

} // namespace shellview
