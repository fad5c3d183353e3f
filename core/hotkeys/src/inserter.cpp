#include "inserter.h"

#include "host_calls.h"
#include "logging.h"
#include "office_roads.h"
#include "pauses.h"
#include "recent_results.h"
#include "stopwatch.h"

#include <glyphrun/line_breaks.h>

#include <algorithm>
#include <chrono>
#include <optional>

namespace hotkeys {

using namespace std::chrono_literals;

namespace {

// The insertion is handed over ahead of its due time by as long as readying it took of late, at
// the slowest, and this much more for the listener's own waking; never more than AHEAD_MOST ahead,
// which the host window's thread may have to sleep of it.
constexpr auto AHEAD_MARGIN = 100us;
constexpr auto AHEAD_MOST = 1ms;

QString from_utf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A body with its line breaks protected for pasting, and whether run items that are not runs
// (a library edited by hand) had to be left out: they cannot move with the text, and every road
// skips them anyway, so the body goes in without them rather than not at all.
struct ProtectedBody {
    glyphrun::SnippetBody body;
    bool runs_left_out = false;
};

ProtectedBody protect(const glyphrun::SnippetBody &source, bool enter_as_soft)
{
    if (std::optional<glyphrun::SnippetBody> body = glyphrun::protect_line_breaks_ex(source, enter_as_soft))
        return {*std::move(body), false};
    return {glyphrun::protect_line_breaks_ex(glyphrun::with_well_formed_runs(source), enter_as_soft).value(), true};
}

struct ProtectKey {
    glyphrun::SnippetBody source;
    bool enter_as_soft = false;
    friend bool operator==(const ProtectKey &, const ProtectKey &) = default;
};

struct FlavoursKey {
    glyphrun::SnippetBody protected_body;
    ClipboardOptions options;
    friend bool operator==(const FlavoursKey &, const FlavoursKey &) = default;
};

} // namespace

// What the recent expansions built, for the commands the user repeats.
struct Inserter::Prepared {
    RecentResults<ProtectKey, ProtectedBody> protected_bodies;
    RecentResults<FlavoursKey, ClipboardFlavours> flavours;
};

struct Inserter::Front {
    platform::WindowHandle window = 0;
    QString window_class;
    QString title;
};

// What the Office roads may use: the host window's clipboard and Ctrl+V into target, the window
// in front when the insertion began.
class Inserter::Services final : public RoadServices {
public:
    Services(Inserter &inserter, platform::WindowHandle target) : inserter_(inserter), target_(target) {}
    bool has_host_window() const override { return inserter_.host_.registered(); }
    bool set_rich_clipboard(const glyphrun::SnippetBody &body) override
    {
        return inserter_.set_rich_clipboard(body, ClipboardOptions{});
    }
    bool send_paste() override { return inserter_.send_paste(target_); }

private:
    Inserter &inserter_;
    const platform::WindowHandle target_;
};

ClipboardOptions clipboard_options_for(const QString &window_class, const QString &title, const QString &process)
{
    const bool linkedin = title.contains(u"| linkedin") || process == u"linkedin.exe";
    const bool teams = process == u"ms-teams.exe" || title.contains(u"microsoft teams");
    const bool roosterjs = teams || process == u"olk.exe"
        || (window_class != QLatin1String(OUTLOOK_WINDOW_CLASS) && title.contains(u"outlook"));
    ClipboardOptions options;
    options.line_breaks_only = title.contains(u"chatgpt") || teams;
    options.plain_only = linkedin;
    options.word_html = !roosterjs;
    return options;
}

QString process_name_from_image(const QString &image_path)
{
    // Windows reports backslashes; other systems' paths use "/".
    const qsizetype cut = std::max(image_path.lastIndexOf(u'\\'), image_path.lastIndexOf(u'/'));
    return image_path.mid(cut + 1).toLower();
}

Inserter::Inserter(platform::WindowProbe &windows, platform::Keyboard &keyboard, platform::Clock &clock,
                   HostCalls &host, OfficeRoads &office)
    : windows_(windows), keyboard_(keyboard), clock_(clock), host_(host), office_(office),
      prepared_(std::make_unique<Prepared>())
{
}

Inserter::~Inserter() = default;

glyphrun::SnippetBody Inserter::protected_body(const glyphrun::SnippetBody &source, bool enter_as_soft)
{
    const ProtectedBody prepared =
        prepared_->protected_bodies.get({source, enter_as_soft}, [&] { return protect(source, enter_as_soft); });
    if (prepared.runs_left_out)
        qCWarning(lc_hotkeys) << "A snippet's run lists hold items that are not runs; it is inserted without them.";
    return prepared.body;
}

platform::WindowHandle Inserter::focused_control(platform::WindowHandle window)
{
    return window ? windows_.focused_control(window) : 0;
}

QString Inserter::focused_class(platform::WindowHandle window)
{
    const platform::WindowHandle focused = focused_control(window);
    return focused ? from_utf8(windows_.class_name(focused)) : QString();
}

Inserter::Front Inserter::front(platform::WindowHandle window)
{
    Front front{window, {}, {}};
    if (front.window) {
        front.window_class = from_utf8(windows_.class_name(front.window));
        front.title = from_utf8(windows_.title(front.window)).toLower();
    }
    return front;
}

ClipboardOptions Inserter::options_for(const Front &front)
{
    const QString process =
        front.window ? process_name_from_image(from_utf8(windows_.process_image(front.window))) : QString();
    return clipboard_options_for(front.window_class, front.title, process);
}

ClipboardFlavours Inserter::flavours(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options)
{
    return prepared_->flavours.get({protected_body, options},
                                   [&] { return clipboard_flavours(protected_body, options); });
}

void Inserter::prepare(const glyphrun::SnippetBody &source)
{
    const Front probed = front(windows_.foreground());
    if (probed.window_class == QLatin1String(WORD_WINDOW_CLASS)) {
        protected_body(source, false);
        return;
    }
    flavours(protected_body(source, true), options_for(probed));
}

bool Inserter::type_text(const glyphrun::SnippetBody &source)
{
    return type_text(source, windows_.foreground());
}

std::chrono::microseconds Inserter::ahead() const
{
    return std::min<std::chrono::microseconds>(probes_.slowest() + host_.start_ahead() + AHEAD_MARGIN, AHEAD_MOST);
}

bool Inserter::type_text(const glyphrun::SnippetBody &source, platform::WindowHandle foreground,
                         std::optional<std::chrono::steady_clock::time_point> due)
{
    const Stopwatch probing;
    const Front probed = front(foreground);
    // Only the clipboard road readies itself before due; the Office roads begin at due.
    const auto begin_at_due = [&] {
        if (due)
            Pauses(clock_).until(*due);
    };

    if (probed.window_class == QLatin1String(WORD_WINDOW_CLASS)) {
        qCDebug(lc_hotkeys) << "Word is in front: the Word road";
        begin_at_due();
        return word_road(source, probed.window);
    }
    // The other roads get the line breaks between ordinary lines as soft breaks.
    const glyphrun::SnippetBody body = protected_body(source, true);
    if (probed.window_class == QLatin1String(OUTLOOK_WINDOW_CLASS)
        && focused_class(probed.window) == QLatin1String(WORD_BODY_CLASS)) {
        qCDebug(lc_hotkeys) << "an Outlook compose body is in front: the Outlook road";
        Services services(*this, probed.window);
        begin_at_due();
        switch (office_.outlook_keep_source_paste(body, focused_control(probed.window), services)) {
        case OutlookPaste::Pasted: return true;
        case OutlookPaste::NotPasted:
            // Said why when the Ctrl+V was not sent; the clipboard road would only set the same
            // clipboard and try the same key again.
            return false;
        case OutlookPaste::CannotStart: break;
        }
        qCDebug(lc_hotkeys) << "the Outlook road could not start: the clipboard road";
    }
    const ClipboardOptions options = options_for(probed);
    const auto probed_at = std::chrono::steady_clock::now();
    probes_.note(probed_at - probing.started());
    qCDebug(lc_hotkeys) << "probed the window in front and prepared the snippet in"
                        << probing.microseconds_past(due, probed_at) << "us";
    return clipboard_rich_paste(body, options, probed.window, due);
}

bool Inserter::word_road(const glyphrun::SnippetBody &source, platform::WindowHandle foreground)
{
    const platform::WindowHandle focused = focused_control(foreground);
    // Word gets the snippet's lines as real paragraphs.
    const glyphrun::SnippetBody body = protected_body(source, false);
    const platform::WindowHandle body_hwnd =
        focused && from_utf8(windows_.class_name(focused)) == QLatin1String(WORD_BODY_CLASS) ? focused : 0;
    Services services(*this, foreground);
    if (office_.word_rich_paste(body, body_hwnd, services))
        return true;
    qCDebug(lc_hotkeys) << "the Word road could not start: the clipboard road";
    return clipboard_rich_paste(body, ClipboardOptions{}, foreground);
}

bool Inserter::set_rich_clipboard(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options)
{
    return set_rich_clipboard(protected_body, options, {}).has_value();
}

std::optional<std::chrono::steady_clock::time_point>
Inserter::set_rich_clipboard(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options,
                             std::chrono::microseconds ahead,
                             std::optional<std::chrono::steady_clock::time_point> not_before)
{
    const Stopwatch setting;
    const ClipboardFlavours built = flavours(protected_body, options);
    const std::optional<std::chrono::steady_clock::time_point> set_at =
        host_.set_clipboard_rich(built.html, built.text, not_before);
    if (!set_at) {
        qCWarning(lc_hotkeys) << "the host window did not set the clipboard: nothing is pasted";
        return std::nullopt;
    }
    // The pause runs from the moment the window's thread began to set the clipboard: its check
    // that the clipboard took the snippet (on X11 a round trip to the server), and this thread's
    // wake-up with the answer, are part of it, not time before it.
    Pauses pause(clock_);
    const auto due = pause.sleep_ahead(*set_at, 100ms, ahead);
    qCDebug(lc_hotkeys) << "set the clipboard in" << setting.microseconds_past(not_before, *set_at) << "us, paused"
                        << pause.microseconds() << "us";
    return due;
}

bool Inserter::clipboard_rich_paste(const glyphrun::SnippetBody &protected_body, const ClipboardOptions &options,
                                    platform::WindowHandle target,
                                    std::optional<std::chrono::steady_clock::time_point> due)
{
    if (!host_.registered()) {
        qCWarning(lc_hotkeys) << "no host window is registered: the snippet cannot go on the clipboard";
        return false;
    }
    // Without a fresh clipboard, Ctrl+V would paste whatever the user copied last. The look at the
    // window in front before Ctrl+V is answered during the pause after setting it.
    const auto paste_due = set_rich_clipboard(protected_body, options, keyboard_.look_ahead(), due);
    if (!paste_due)
        return false;
    return send_paste(target, *paste_due);
}

bool Inserter::send_paste(platform::WindowHandle target, std::optional<std::chrono::steady_clock::time_point> due)
{
    // The user may have brought another window to the front meanwhile: it would get the snippet.
    const auto sending = std::chrono::steady_clock::now();
    switch (keyboard_.send_to("ctrl+v", target, windows_, due)) {
    case platform::Sent::Keys:
        // Timed from the pause's end, when the keys were due.
        qCDebug(lc_hotkeys) << "looked at the window in front and sent Ctrl+V in"
                            << std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - std::max(sending, due.value_or(sending)))
                                   .count()
                            << "us";
        host_.paste_sent();
        return true;
    case platform::Sent::WindowLeft:
        qCDebug(lc_hotkeys) << "another window came to the front before Ctrl+V: nothing is pasted";
        host_.paste_not_sent();
        return false;
    case platform::Sent::Failed: break;
    }
    qCWarning(lc_hotkeys) << "Ctrl+V could not be sent: the snippet is on the clipboard only";
    return false;
}

} // namespace hotkeys
