// The X11 keyboard hook on a private X server, fed keys through XTest from a connection of the
// test's own. The hook reads recorded events some time after they happen; a key remapped for one
// character and restored right after (as xdotool types a character the layout lacks) is still
// named by the mapping it was typed with, whatever other clients ask of the server meanwhile.
// Keys held during an expansion go on after what the window pastes, also where the window handles
// keys while it waits for the clipboard's content, and where a clipboard manager is answered first.

#include "desktop_driver.h"
#include "private_x_server.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <platform/keyboard.h>

#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// The names of the key presses the hook reported. The first press is held back until let_go():
// the hook's thread stands still, and what happens on the server meanwhile waits to be read.
class HeldSink {
public:
    platform::KeySink sink()
    {
        return [this](platform::KeyEvent event) {
            if (!event.down)
                return;
            std::unique_lock lock(mutex_);
            names_.push_back(event.name);
            changed_.notify_all();
            changed_.wait(lock, [&] { return let_go_; });
        };
    }
    std::vector<std::string> names()
    {
        std::lock_guard lock(mutex_);
        return names_;
    }
    void let_go()
    {
        std::lock_guard lock(mutex_);
        let_go_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
    bool let_go_ = false;
};

// A key code the server maps to no keysym, as xdotool finds one to remap.
KeyCode spare_keycode(Display *display)
{
    int low = 0;
    int high = 0;
    XDisplayKeycodes(display, &low, &high);
    int per_keycode = 0;
    KeySym *map = XGetKeyboardMapping(display, KeyCode(low), high - low + 1, &per_keycode);
    KeyCode spare = 0;
    for (int code = high; code >= low && !spare; --code) {
        bool empty = true;
        for (int i = 0; i < per_keycode; ++i)
            empty = empty && map[(code - low) * per_keycode + i] == NoSymbol;
        if (empty)
            spare = KeyCode(code);
    }
    XFree(map);
    return spare;
}

void remap(Display *display, KeyCode code, KeySym keysym)
{
    KeySym keysyms[2] = {keysym, keysym};
    XChangeKeyboardMapping(display, code, 2, keysyms, 1);
    XSync(display, False);
}

void tap(Display *display, KeyCode code)
{
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// Loads a keyboard layout by the names of its parts, as setxkbmap does; empty parts stay as they are.
bool load_layout(Display *display, const QByteArray &keycodes, const QByteArray &types, const QByteArray &compat,
                 const QByteArray &symbols)
{
    QByteArray parts[] = {keycodes, types, compat, symbols};
    XkbComponentNamesRec names{};
    names.keycodes = parts[0].isEmpty() ? nullptr : parts[0].data();
    names.types = parts[1].isEmpty() ? nullptr : parts[1].data();
    names.compat = parts[2].isEmpty() ? nullptr : parts[2].data();
    names.symbols = parts[3].isEmpty() ? nullptr : parts[3].data();
    XkbDescPtr keyboard =
        XkbGetKeyboardByName(display, XkbUseCoreKbd, &names, XkbGBN_AllComponentsMask, XkbGBN_AllComponentsMask, True);
    XSync(display, False);
    XkbFreeKeyboard(keyboard, 0, True);
    return keyboard != nullptr;
}

// The name the server gives a part of the keyboard now.
QByteArray part_name(Display *display, Atom name)
{
    char *text = name == None ? nullptr : XGetAtomName(display, name);
    const QByteArray part(text ? text : "");
    XFree(text);
    return part;
}

// Every key event the hook reports, as a listener receives them.
class KeptSink {
public:
    platform::KeySink sink()
    {
        return [this](platform::KeyEvent event) {
            {
                std::lock_guard lock(mutex_);
                events_.push_back(std::move(event));
            }
            reported_.notify_all();
        };
    }
    std::vector<platform::KeyEvent> events()
    {
        std::lock_guard lock(mutex_);
        return events_;
    }
    // Returns as soon as that many were reported, as the listener wakes for them.
    bool wait_for(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        return reported_.wait_for(lock, std::chrono::seconds(10), [&] { return events_.size() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable reported_;
    std::vector<platform::KeyEvent> events_;
};

// The text the clipboard's owner put in a window's property, which goes with it.
std::string take_property(Display *display, Window window, Atom property)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long rest = 0;
    unsigned char *value = nullptr;
    XGetWindowProperty(display, window, property, 0, 1024, True, AnyPropertyType, &type, &format, &items, &rest,
                       &value);
    std::string text;
    if (value)
        text.assign(reinterpret_cast<const char *>(value), items);
    XFree(value);
    return text;
}

// A client of its own, served on a thread of its own until it goes away. Each client stops serving
// in its own destructor, while what its thread calls is still there.
class Client {
public:
    Client() : display_(XOpenDisplay(nullptr)) {}
    virtual ~Client()
    {
        if (display_)
            XCloseDisplay(display_);
    }
    Client(const Client &) = delete;
    Client &operator=(const Client &) = delete;

protected:
    void stop()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    void serve()
    {
        thread_ = std::thread([this] {
            pollfd fd{ConnectionNumber(display_), POLLIN, 0};
            while (!stop_) {
                while (XPending(display_)) {
                    XEvent event;
                    XNextEvent(display_, &event);
                    handle(event);
                }
                idle();
                poll(&fd, 1, 20);
            }
        });
    }
    virtual void handle(XEvent &event) = 0;
    virtual void idle() {}
    // A window shown with the focus, as the one the user types in, that gets the events of mask.
    Window focused_window(long mask)
    {
        const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        XSelectInput(display_, window, mask | StructureNotifyMask);
        XMapWindow(display_, window);
        XEvent event;
        do
            XNextEvent(display_, &event);
        while (event.type != MapNotify);
        XSetInputFocus(display_, window, RevertToParent, CurrentTime);
        XSync(display_, False);
        return window;
    }

    Display *const display_;

private:
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

// Owns the clipboard and hands its text to each window that asks, in turn, after a while: a busy
// program. Asked for the forms it offers (TARGETS), it writes them into the property at once; asked
// for another form, it answers as Qt does: naming the property, with nothing written into it.
class SlowClipboardOwner final : public Client {
public:
    explicit SlowClipboardOwner(const char *text) : text_(text)
    {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSetSelectionOwner(display_, XInternAtom(display_, "CLIPBOARD", False), window_, CurrentTime);
        XSync(display_, False);
        serve();
    }
    ~SlowClipboardOwner() override { stop(); }

private:
    void handle(XEvent &event) override
    {
        if (event.type != SelectionRequest)
            return;
        const XSelectionRequestEvent &request = event.xselectionrequest;
        const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
        if (request.target == utf8) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            XChangeProperty(display_, request.requestor, request.property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(text_), int(std::strlen(text_)));
        } else if (request.target == XInternAtom(display_, "TARGETS", False)) {
            const Atom offered[] = {request.target, utf8};
            XChangeProperty(display_, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char *>(offered), int(std::size(offered)));
        }
        XEvent answer{};
        answer.xselection = {
            SelectionNotify,  0,           True, display_, request.requestor, request.selection, request.target,
            request.property, request.time};
        XSendEvent(display_, request.requestor, False, NoEventMask, &answer);
        XFlush(display_);
    }

    const char *text_;
    Window window_ = None;
};

// A clipboard manager: whenever the clipboard changes hands it asks the new owner for the text, to
// keep a copy, from an unmapped window of its own.
class ClipboardManager final : public Client {
public:
    ClipboardManager()
    {
        int error_base = 0;
        XFixesQueryExtension(display_, &fixes_event_, &error_base);
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XFixesSelectSelectionInput(display_, window_, XInternAtom(display_, "CLIPBOARD", False),
                                   XFixesSetSelectionOwnerNotifyMask);
        XSync(display_, False);
        serve();
    }
    ~ClipboardManager() override { stop(); }

    bool has_copy()
    {
        std::lock_guard lock(mutex_);
        return !copy_.empty();
    }

private:
    void handle(XEvent &event) override
    {
        if (event.type == fixes_event_ + XFixesSelectionNotify) {
            const auto &changed = reinterpret_cast<const XFixesSelectionNotifyEvent &>(event);
            if (changed.owner != None)
                XConvertSelection(display_, changed.selection, XInternAtom(display_, "UTF8_STRING", False),
                                  XInternAtom(display_, "KEPT", False), window_, CurrentTime);
            XFlush(display_);
        } else if (event.type == SelectionNotify && event.xselection.property != None) {
            std::string copy = take_property(display_, window_, event.xselection.property);
            std::lock_guard lock(mutex_);
            copy_ = std::move(copy);
        }
    }

    int fixes_event_ = 0;
    Window window_ = None;
    std::mutex mutex_;
    std::string copy_;
};

// A window with the focus that pastes as many X programs do: Ctrl+V asks the clipboard's owner for
// the text, and the keys that come before the answer are typed in the meantime. It asks once
// may_paste() holds: a busy window pastes late. It asks for each of its forms in turn, and pastes
// what the last one brings, as GTK's text views ask for their own form, the forms on offer and
// two names of text.
class AsynchronousPaster final : public Client {
public:
    AsynchronousPaster(std::function<bool()> may_paste, const QByteArrayList &forms) : may_paste_(std::move(may_paste))
    {
        for (const QByteArray &form : forms)
            forms_.push_back(XInternAtom(display_, form.constData(), False));
        window_ = focused_window(KeyPressMask);
        serve();
    }

    ~AsynchronousPaster() override { stop(); }

    std::string text()
    {
        std::lock_guard lock(mutex_);
        return text_;
    }

private:
    void handle(XEvent &event) override
    {
        if (event.type == KeyPress) {
            if (XLookupKeysym(&event.xkey, 0) == XK_v && (event.xkey.state & ControlMask)) {
                to_paste_ = true;
                idle();
                return;
            }
            char typed[8] = {};
            const int length = XLookupString(&event.xkey, typed, sizeof typed, nullptr, nullptr);
            std::lock_guard lock(mutex_);
            text_.append(typed, std::size_t(std::max(length, 0)));
        } else if (event.type == SelectionNotify) {
            const std::string answer = event.xselection.property != None
                ? take_property(display_, window_, event.xselection.property)
                : std::string();
            if (++asked_ < forms_.size()) {
                ask_for(forms_[asked_]);
                return;
            }
            std::lock_guard lock(mutex_);
            text_ += answer;
        }
    }

    void idle() override
    {
        if (!to_paste_ || !may_paste_())
            return;
        to_paste_ = false;
        asked_ = 0;
        ask_for(forms_.front());
    }

    void ask_for(Atom form)
    {
        XConvertSelection(display_, XInternAtom(display_, "CLIPBOARD", False), form,
                          XInternAtom(display_, "PASTED", False), window_, CurrentTime);
        XFlush(display_);
    }

    const std::function<bool()> may_paste_;
    std::vector<Atom> forms_;
    std::size_t asked_ = 0;
    bool to_paste_ = false;
    Window window_ = None;
    std::mutex mutex_;
    std::string text_;
};

// A window with the focus that writes down each press ("+x") and release ("-x") it gets, as a
// button does that is pressed by Space and clicks as Space is let go.
class KeyLog final : public Client {
public:
    KeyLog()
    {
        window_ = focused_window(KeyPressMask | KeyReleaseMask);
        serve();
    }
    ~KeyLog() override { stop(); }

    QStringList keys()
    {
        std::lock_guard lock(mutex_);
        return keys_;
    }
    Window window() const { return window_; }

private:
    void handle(XEvent &event) override
    {
        if (event.type != KeyPress && event.type != KeyRelease)
            return;
        const char *name = XKeysymToString(XLookupKeysym(&event.xkey, 0));
        std::lock_guard lock(mutex_);
        keys_.append((event.type == KeyPress ? "+" : "-") + QString::fromLatin1(name ? name : "?"));
    }

    Window window_ = None;
    std::mutex mutex_;
    QStringList keys_;
};

// Two windows: the first, with the focus, is a child of the second or a top-level window of its
// own; each writes down the focus events it gets ("in", "out"), from when a test starts looking.
class FocusLog final : public Client {
public:
    explicit FocusLog(bool first_inside_second)
    {
        second_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 200, 100, 0, 0, 0);
        first_ = XCreateSimpleWindow(display_, first_inside_second ? second_ : DefaultRootWindow(display_), 0, 0, 100,
                                     50, 0, 0, 0);
        for (Window window : {first_, second_}) {
            XSelectInput(display_, window, FocusChangeMask | StructureNotifyMask);
            XMapWindow(display_, window);
        }
        for (int mapped = 0; mapped < 2;) {
            XEvent event;
            XNextEvent(display_, &event);
            mapped += event.type == MapNotify;
        }
        XSetInputFocus(display_, first_, RevertToParent, CurrentTime);
        XSync(display_, False);
        serve();
    }
    ~FocusLog() override { stop(); }

    Window first() const { return first_; }
    Window second() const { return second_; }
    void start_looking()
    {
        XSync(display_, False);
        std::lock_guard lock(mutex_);
        looking_ = true;
    }
    QStringList events(Window window)
    {
        std::lock_guard lock(mutex_);
        return window == first_ ? first_events_ : second_events_;
    }

private:
    void handle(XEvent &event) override
    {
        if (event.type != FocusIn && event.type != FocusOut)
            return;
        std::lock_guard lock(mutex_);
        if (looking_)
            (event.xfocus.window == first_ ? first_events_ : second_events_)
                .append(event.type == FocusIn ? "in" : "out");
    }

    Window first_ = None;
    Window second_ = None;
    std::mutex mutex_;
    bool looking_ = false;
    QStringList first_events_;
    QStringList second_events_;
};

// The window the window manager made active.
Window active_window(Display *display)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long rest = 0;
    unsigned char *value = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), XInternAtom(display, "_NET_ACTIVE_WINDOW", False), 0, 1,
                       False, XA_WINDOW, &type, &format, &items, &rest, &value);
    const Window active = value && items == 1 ? Window(*reinterpret_cast<unsigned long *>(value)) : None;
    XFree(value);
    return active;
}

// Whether no program has the keyboard grabbed: a window manager's switcher has, until it ends.
bool keyboard_free(Display *display)
{
    const bool free =
        XGrabKeyboard(display, DefaultRootWindow(display), False, GrabModeAsync, GrabModeAsync, CurrentTime)
        == GrabSuccess;
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return free;
}

// Types through XTest as a user does, "+x" pressing a key and "-x" letting it go, and does what
// the listener does: HOLD holds the keys, RELEASE passes on the held keys and ends the hold, as
// after an insertion; a hold still on at the end ends so too. False when a step failed.
bool type_around_a_hold(Display *user, platform::Keyboard &keyboard, KeptSink &listener, const QStringList &typed)
{
    std::size_t reported = 0;
    const auto all_reported = [&] { return QTest::qWaitFor([&] { return listener.events().size() == reported; }); };
    const auto release = [&] {
        std::vector<platform::KeyEvent> held;
        for (const platform::KeyEvent &key : listener.events())
            if (key.held_back)
                held.push_back(key);
        return keyboard.pass_on(held) && keyboard.release_keys();
    };
    bool holding = false;
    for (const QString &step : typed) {
        if (step == "HOLD" || step == "RELEASE") {
            holding = step == "HOLD";
            if (!all_reported() || !(holding ? keyboard.hold_keys() : release()))
                return false;
            continue;
        }
        const KeyCode code = XKeysymToKeycode(user, XStringToKeysym(qPrintable(step.mid(1))));
        XTestFakeKeyEvent(user, code, step.startsWith('+'), CurrentTime);
        XSync(user, False);
        ++reported;
    }
    return all_reported() && (!holding || release());
}

} // namespace

class TestX11Keyboard : public QObject {
    Q_OBJECT

private slots:
    // What another client asks of the server while a key is remapped for one character: Qt reads
    // the names, the compatibility map and the indicators again whenever the mapping changes.
    void a_remapped_key_is_named_by_the_mapping_it_was_typed_with_data()
    {
        QTest::addColumn<std::function<void(Display *)>>("meanwhile");
        QTest::newRow("nothing") << std::function<void(Display *)>([](Display *) {});
        QTest::newRow("a client reads the names") << std::function<void(Display *)>([](Display *display) {
            XkbDescPtr keyboard = XkbAllocKeyboard();
            XkbGetNames(display, XkbAllNamesMask, keyboard);
            XkbFreeKeyboard(keyboard, 0, True);
        });
        QTest::newRow("a client reads the compatibility map") << std::function<void(Display *)>([](Display *display) {
            XkbDescPtr keyboard = XkbAllocKeyboard();
            XkbGetCompatMap(display, XkbAllCompatMask, keyboard);
            XkbFreeKeyboard(keyboard, 0, True);
        });
        QTest::newRow("a client reads the indicators") << std::function<void(Display *)>([](Display *display) {
            XkbDescPtr keyboard = XkbAllocKeyboard();
            XkbGetIndicatorMap(display, XkbAllIndicatorsMask, keyboard);
            XkbFreeKeyboard(keyboard, 0, True);
        });
        // By name without loading: the request setxkbmap loads a layout with, as a question.
        QTest::newRow("a client reads the whole keyboard") << std::function<void(Display *)>([](Display *display) {
            XkbFreeKeyboard(XkbGetKeyboard(display, XkbAllComponentsMask, XkbUseCoreKbd), 0, True);
        });
    }
    void a_remapped_key_is_named_by_the_mapping_it_was_typed_with()
    {
        QFETCH(std::function<void(Display *)>, meanwhile);
        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const auto close = qScopeGuard([&] { XCloseDisplay(display); });
        Display *other_client = XOpenDisplay(nullptr);
        QVERIFY(other_client);
        const auto close_other = qScopeGuard([&] { XCloseDisplay(other_client); });
        const KeyCode spare = spare_keycode(display);
        QVERIFY(spare);
        const KeyCode a = XKeysymToKeycode(display, XK_a);

        // The server announces a new keyboard when the first XTest key switches the core keyboard
        // to XTest's device; here that happens before the hook is installed.
        tap(display, a);

        HeldSink held;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(held.sink()));
        const auto let_go = qScopeGuard([&] { held.let_go(); });
        tap(display, a);
        QTRY_COMPARE(held.names().size(), std::size_t(1));

        remap(display, spare, XK_eacute);
        meanwhile(other_client);
        XSync(other_client, False);
        tap(display, spare);
        remap(display, spare, NoSymbol);
        held.let_go();

        QTRY_COMPARE(held.names().size(), std::size_t(2));
        QCOMPARE(held.names().back(), std::string("é"));
        keyboard->remove();
    }

    // A press is named by what it does in the window typed in, which is the name the listener
    // needs. A dead key or a Compose sequence makes one character: "+café" typed with a dead acute
    // is no "+cafe". A key of the keypad without Num Lock moves the caret as its twin does.
    void presses_are_named_by_what_they_do_data()
    {
        QTest::addColumn<QList<qulonglong>>("keysyms");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("a key alone") << QList<qulonglong>{XK_e} << QStringList{"e"};
        QTest::newRow("dead acute, then e")
            << QList<qulonglong>{XK_dead_acute, XK_e} << QStringList{"compose", QString::fromUtf8("é")};
        QTest::newRow("dead acute, then a key it does not combine with")
            << QList<qulonglong>{XK_dead_acute, XK_q} << QStringList{"compose", "q"};
        QTest::newRow("compose key, apostrophe, e") << QList<qulonglong>{XK_Multi_key, XK_apostrophe, XK_e}
                                                    << QStringList{"compose", "compose", QString::fromUtf8("é")};
        QTest::newRow("dead acute, a click, then e")
            << QList<qulonglong>{XK_dead_acute, 0, XK_e} << QStringList{"compose", "click", "e"};
        QTest::newRow("keypad keys that move the caret")
            << QList<qulonglong>{XK_KP_Home, XK_KP_End, XK_KP_Prior, XK_KP_Next, XK_KP_Left, XK_KP_Up}
            << QStringList{"home", "end", "page up", "page down", "left", "up"};
        QTest::newRow("keypad keys that edit")
            << QList<qulonglong>{XK_KP_Insert, XK_KP_Delete, XK_KP_Enter} << QStringList{"insert", "delete", "enter"};
    }
    void presses_are_named_by_what_they_do()
    {
        QFETCH(QList<qulonglong>, keysyms);
        QFETCH(QStringList, names);
        Display *display = XOpenDisplay(nullptr);
        QVERIFY(display);
        const auto close = qScopeGuard([&] { XCloseDisplay(display); });
        // The layout has neither a dead key nor a Compose key: one is put on a spare key code.
        const KeyCode spare = spare_keycode(display);
        QVERIFY(spare);
        const auto restore = qScopeGuard([&] { remap(display, spare, NoSymbol); });
        tap(display, XKeysymToKeycode(display, XK_e)); // switches the core keyboard to XTest's first

        KeptSink kept;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(kept.sink()));
        for (const qulonglong keysym : keysyms) {
            if (keysym == 0) {
                XTestFakeButtonEvent(display, 1, True, CurrentTime);
                XTestFakeButtonEvent(display, 1, False, CurrentTime);
                XSync(display, False);
                continue;
            }
            KeyCode code = XKeysymToKeycode(display, KeySym(keysym));
            if (!code) {
                remap(display, spare, KeySym(keysym));
                code = spare;
            }
            tap(display, code);
        }
        const auto pressed = [&] {
            QStringList reported;
            for (const platform::KeyEvent &event : kept.events())
                if (event.down)
                    reported.append(QString::fromStdString(event.name));
            return reported;
        };
        QTRY_COMPARE(pressed(), names);
        keyboard->remove();
    }

    // Caps Lock makes a capital of a letter, whichever column of its key holds it: on a French
    // layout the key of "é" and "2" types "É" with Caps Lock, and "2" with Shift.
    void caps_lock_names_the_capital_the_window_types_data()
    {
        QTest::addColumn<qulonglong>("lower");
        QTest::addColumn<qulonglong>("upper");
        QTest::addColumn<bool>("caps_lock");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("name");
        QTest::newRow("a letter") << qulonglong(XK_a) << qulonglong(XK_A) << false << false << QString("a");
        QTest::newRow("a letter with Caps Lock")
            << qulonglong(XK_a) << qulonglong(XK_A) << true << false << QString("A");
        QTest::newRow("a letter with Caps Lock and Shift")
            << qulonglong(XK_a) << qulonglong(XK_A) << true << true << QString("a");
        QTest::newRow("French e acute") << qulonglong(XK_eacute) << qulonglong(XK_2) << false << false << QString("é");
        QTest::newRow("French e acute with Shift")
            << qulonglong(XK_eacute) << qulonglong(XK_2) << false << true << QString("2");
        QTest::newRow("French e acute with Caps Lock")
            << qulonglong(XK_eacute) << qulonglong(XK_2) << true << false << QString("É");
        QTest::newRow("French e acute with Caps Lock and Shift")
            << qulonglong(XK_eacute) << qulonglong(XK_2) << true << true << QString("2");
        QTest::newRow("a digit with Caps Lock")
            << qulonglong(XK_1) << qulonglong(XK_exclam) << true << false << QString("1");
    }
    void caps_lock_names_the_capital_the_window_types()
    {
        QFETCH(qulonglong, lower);
        QFETCH(qulonglong, upper);
        QFETCH(bool, caps_lock);
        QFETCH(bool, shift);
        QFETCH(QString, name);
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        const KeyCode spare = spare_keycode(user);
        QVERIFY(spare);
        const KeyCode shift_key = XKeysymToKeycode(user, XK_Shift_L);
        const auto restore = qScopeGuard([&] {
            XkbLockModifiers(user, XkbUseCoreKbd, LockMask, 0);
            remap(user, spare, NoSymbol);
        });
        KeySym keysyms[2] = {KeySym(lower), KeySym(upper)};
        XChangeKeyboardMapping(user, spare, 2, keysyms, 1);
        XkbLockModifiers(user, XkbUseCoreKbd, LockMask, caps_lock ? LockMask : 0);
        XSync(user, False);

        KeptSink kept;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(kept.sink()));
        if (shift)
            XTestFakeKeyEvent(user, shift_key, True, CurrentTime);
        tap(user, spare);
        if (shift)
            tap(user, shift_key);
        const auto last_press = [&] {
            const std::vector<platform::KeyEvent> events = kept.events();
            const auto press = std::find_if(events.rbegin(), events.rend(), [](const platform::KeyEvent &event) {
                return event.down && event.name != "shift";
            });
            return press == events.rend() ? QString() : QString::fromStdString(press->name);
        };
        QTRY_COMPARE(last_press(), name);
        keyboard->remove();
    }

    // A key held during an expansion goes on in the case and the layout it was typed in, and Caps
    // Lock and the layout are as the user left them: the server switched them as the keys were
    // pressed, and the keys before the switch must not come out switched, nor the switch undone.
    // On a German layout "y" and "z" trade places; SWITCH is Alt+Shift, the usual layout toggle.
    void held_keys_go_on_in_the_case_and_layout_they_were_typed_in_data()
    {
        constexpr qulonglong SWITCH = 0;
        QTest::addColumn<QByteArray>("layouts");
        QTest::addColumn<QList<qulonglong>>("keysyms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("caps_lock_after");
        QTest::addColumn<int>("layout_after");
        QTest::newRow("no lock, no switch")
            << QByteArray() << QList<qulonglong>{XK_x, XK_y} << QString("xy") << false << 0;
        QTest::newRow("Caps Lock between two keys")
            << QByteArray() << QList<qulonglong>{XK_x, XK_Caps_Lock, XK_y} << QString("xY") << true << 0;
        QTest::newRow("Caps Lock on and off again")
            << QByteArray() << QList<qulonglong>{XK_Caps_Lock, XK_x, XK_Caps_Lock, XK_y} << QString("Xy") << false << 0;
        const QByteArray us_de = "pc+us+de:2+inet(evdev)+group(alt_shift_toggle)";
        QTest::newRow("typed in the second layout")
            << us_de << QList<qulonglong>{SWITCH, XK_y} << QString("z") << false << 1;
        QTest::newRow("a switch to the second layout between two keys")
            << us_de << QList<qulonglong>{XK_y, SWITCH, XK_y} << QString("yz") << false << 1;
        QTest::newRow("a switch there and back")
            << us_de << QList<qulonglong>{XK_y, SWITCH, XK_y, SWITCH, XK_y} << QString("yzy") << false << 0;
        QTest::newRow("Caps Lock and a switch")
            << us_de << QList<qulonglong>{XK_y, XK_Caps_Lock, SWITCH, XK_y} << QString("yZ") << true << 1;
    }
    void held_keys_go_on_in_the_case_and_layout_they_were_typed_in()
    {
        QFETCH(QByteArray, layouts);
        QFETCH(QList<qulonglong>, keysyms);
        QFETCH(QString, text);
        QFETCH(bool, caps_lock_after);
        QFETCH(int, layout_after);
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        // The key codes of the first layout, and the layout put back as it was, unlocked.
        std::vector<KeyCode> codes;
        for (const qulonglong keysym : keysyms)
            codes.push_back(XKeysymToKeycode(user, KeySym(keysym)));
        const KeyCode alt = XKeysymToKeycode(user, XK_Alt_L);
        const KeyCode shift = XKeysymToKeycode(user, XK_Shift_L);
        XkbDescPtr names = XkbAllocKeyboard();
        QVERIFY(names);
        XkbGetNames(user, XkbKeycodesNameMask | XkbTypesNameMask | XkbCompatNameMask | XkbSymbolsNameMask, names);
        const QByteArray keycodes = part_name(user, names->names->keycodes);
        const QByteArray types = part_name(user, names->names->types);
        const QByteArray compat = part_name(user, names->names->compat);
        const QByteArray symbols = part_name(user, names->names->symbols);
        XkbFreeKeyboard(names, 0, True);
        const auto restore = qScopeGuard([&] {
            XkbLockModifiers(user, XkbUseCoreKbd, LockMask, 0);
            XkbLockGroup(user, XkbUseCoreKbd, 0);
            if (!layouts.isEmpty())
                load_layout(user, keycodes, types, compat, symbols);
            XSync(user, False);
        });
        if (!layouts.isEmpty())
            QVERIFY(load_layout(user, keycodes, types, compat, layouts));

        AsynchronousPaster window([] { return false; }, {"UTF8_STRING"});
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));
        QVERIFY(keyboard->hold_keys());
        for (std::size_t i = 0; i < codes.size(); ++i) {
            if (keysyms[qsizetype(i)] != 0) {
                tap(user, codes[i]);
                continue;
            }
            XTestFakeKeyEvent(user, alt, True, CurrentTime);
            XTestFakeKeyEvent(user, shift, True, CurrentTime);
            XTestFakeKeyEvent(user, shift, False, CurrentTime);
            XTestFakeKeyEvent(user, alt, False, CurrentTime);
            XSync(user, False);
        }
        const std::size_t typed = std::size_t(2 * keysyms.size() + 2 * keysyms.count(0));
        QTRY_COMPARE(listener.events().size(), typed);
        const std::vector<platform::KeyEvent> held = listener.events();
        QVERIFY(std::all_of(held.begin(), held.end(), [](const platform::KeyEvent &key) { return key.held_back; }));
        QVERIFY(keyboard->pass_on(held));
        QVERIFY(keyboard->release_keys());

        QTRY_COMPARE(QString::fromStdString(window.text()), text);
        XkbStateRec state{};
        XkbGetState(user, XkbUseCoreKbd, &state);
        QCOMPARE(bool(state.locked_mods & LockMask), caps_lock_after);
        QCOMPARE(int(state.locked_group), layout_after);
        keyboard->remove();
    }

    // A key pressed before the keys are held and let go while they are reaches the window as a
    // press and a release, in order, and no press comes twice: Space on a focused button presses
    // it, and only its release clicks it. "+x" presses a key, "-x" lets it go; the keys before
    // HOLD reach the window before the hold begins.
    void keys_let_go_during_the_hold_reach_the_window_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("Space let go during the hold")
            << QStringList{"+space", "HOLD", "-space"} << QStringList{"+space", "-space"};
        QTest::newRow("Space let go, then a key typed on")
            << QStringList{"+space", "HOLD", "-space", "+x", "-x"} << QStringList{"+space", "-space", "+x", "-x"};
        QTest::newRow("a key typed on before Space is let go")
            << QStringList{"+space", "HOLD", "+x", "-x", "-space"} << QStringList{"+space", "+x", "-x", "-space"};
        QTest::newRow("Space pressed again during the hold")
            << QStringList{"+space", "HOLD", "-space", "+space", "-space"}
            << QStringList{"+space", "-space", "+space", "-space"};
        QTest::newRow("a key pressed and let go during the hold")
            << QStringList{"HOLD", "+x", "-x"} << QStringList{"+x", "-x"};
        QTest::newRow("a key let go after the hold")
            << QStringList{"+space", "HOLD", "RELEASE", "-space"} << QStringList{"+space", "-space"};
    }
    void keys_let_go_during_the_hold_reach_the_window()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, seen);
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        KeyLog window;
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));
        QVERIFY(type_around_a_hold(user, *keyboard, listener, typed));
        QTRY_COMPARE(window.keys(), seen);
        keyboard->remove();
    }

    // The window manager's keys typed while the keys are held work once they go on, as typed
    // without the hold: Alt+Tab switches to the window used before, Tab again with Alt held to the
    // one before that, and the switcher ends as Alt is let go, however soon after the Tab that
    // comes; what follows reaches the window switched to. The switcher takes the keyboard only
    // once it has read the Tab, and neither the hold's grab nor Alt let go may come before that.
    void window_manager_keys_typed_during_the_hold_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("switches");
        QTest::addColumn<QStringList>("seen");
        QTest::newRow("Alt+Tab") << QStringList{"HOLD", "+Alt_L", "+Tab", "-Tab", "-Alt_L"} << 1 << QStringList{};
        QTest::newRow("Alt let go after the hold")
            << QStringList{"HOLD", "+Alt_L", "+Tab", "-Tab", "RELEASE", "-Alt_L"} << 1 << QStringList{};
        QTest::newRow("a key typed on after Alt+Tab")
            << QStringList{"HOLD", "+Alt_L", "+Tab", "-Tab", "-Alt_L", "+x", "-x"} << 1 << QStringList{"+x", "-x"};
        QTest::newRow("Tab twice with Alt held, then a key")
            << QStringList{"HOLD", "+Alt_L", "+Tab", "-Tab", "+Tab", "-Tab", "-Alt_L", "+x", "-x"} << 2
            << QStringList{"+x", "-x"};
    }
    void window_manager_keys_typed_during_the_hold()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, switches);
        QFETCH(QStringList, seen);
        desktop::WindowManager window_manager;
        QVERIFY(window_manager.started());
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        // Used in this order, the last one now.
        KeyLog used_first;
        KeyLog used_before;
        KeyLog window;
        QTRY_COMPARE(active_window(user), window.window());
        KeyLog &switched_to = switches == 1 ? used_before : used_first;
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));
        QVERIFY(type_around_a_hold(user, *keyboard, listener, typed));
        QTRY_COMPARE(active_window(user), switched_to.window());
        QTRY_VERIFY(keyboard_free(user));
        QTRY_COMPARE(switched_to.keys(), seen);
        keyboard->remove();
    }

    // Only the answer that brings the window its text tells that it has the snippet: not one to a
    // clipboard manager, which asks for the new content as soon as the clipboard changes, nor an
    // empty one to the window's first question.
    // A command's Space is typed in the first window, and the focus moves on to the second before
    // the keys are held: set there by a program, or back to the parent as the focused window goes
    // away. The grab is taken where the focus is now: the first window gets no focus back, and the
    // second keeps it for the hold, told it lost it only for the moment the grab began and ended.
    void the_hold_grabs_where_the_focus_is_now_data()
    {
        QTest::addColumn<bool>("first_inside_second");
        QTest::newRow("focus set on another window") << false;
        QTest::newRow("focused child window unmapped") << true;
    }
    void the_hold_grabs_where_the_focus_is_now()
    {
        QFETCH(bool, first_inside_second);
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        FocusLog windows(first_inside_second);
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));
        windows.start_looking();
        const KeyCode space = XKeysymToKeycode(user, XK_space);
        const KeyCode shift = XKeysymToKeycode(user, XK_Shift_L);
        XTestFakeKeyEvent(user, space, True, CurrentTime);
        XSync(user, False);
        QVERIFY(listener.wait_for(1));
        // At once, as the listener holds the keys for a command. Shift, typed after the move, is
        // reported once the hook has seen the move.
        if (first_inside_second)
            XUnmapWindow(user, windows.first());
        else
            XSetInputFocus(user, windows.second(), RevertToParent, CurrentTime);
        XTestFakeKeyEvent(user, shift, True, CurrentTime);
        XSync(user, False);
        QVERIFY(listener.wait_for(2));
        QVERIFY(keyboard->hold_keys());
        QVERIFY(keyboard->release_keys());
        XTestFakeKeyEvent(user, shift, False, CurrentTime);
        XTestFakeKeyEvent(user, space, False, CurrentTime);
        XSync(user, False);

        QTRY_COMPARE(windows.events(windows.second()), (QStringList{"in", "out", "in", "out", "in"}));
        QCOMPARE(windows.events(windows.first()), QStringList{"out"});
        keyboard->remove();
    }

    void keys_typed_on_go_after_what_the_window_pastes_data()
    {
        QTest::addColumn<bool>("clipboard_manager");
        QTest::addColumn<QByteArrayList>("forms");
        const QByteArrayList text{"UTF8_STRING"};
        QTest::newRow("the window pastes at once") << false << text;
        QTest::newRow("a clipboard manager is answered before the window pastes") << true << text;
        QTest::newRow("the window asks as a GTK text view")
            << false
            << QByteArrayList{"GTK_TEXT_BUFFER_CONTENTS", "TARGETS", "text/plain;charset=utf-8", "UTF8_STRING"};
    }
    void keys_typed_on_go_after_what_the_window_pastes()
    {
        QFETCH(bool, clipboard_manager);
        QFETCH(QByteArrayList, forms);
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        std::optional<ClipboardManager> manager;
        if (clipboard_manager)
            manager.emplace();
        AsynchronousPaster window([&] { return !manager || manager->has_copy(); }, forms);
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));

        QVERIFY(keyboard->hold_keys());
        tap(user, XKeysymToKeycode(user, XK_x));
        QTRY_COMPARE(listener.events().size(), std::size_t(2));
        QVERIFY(listener.events().front().held_back);
        // The snippet goes on the clipboard right before the Ctrl+V, as the program puts it there.
        SlowClipboardOwner owner("snippet");
        QVERIFY(keyboard->send("ctrl+v"));
        const std::vector<platform::KeyEvent> held = listener.events();
        QVERIFY(keyboard->pass_on(held));
        QVERIFY(keyboard->release_keys());

        QTRY_COMPARE(window.text(), std::string("snippetx"));
        keyboard->remove();
    }

    // Keys that reached the window (a command the listener erased and types back when its
    // snippet cannot go in) are typed again as they were typed: the Shift that chose "+" too.
    void reported_keys_are_typed_again_as_typed()
    {
        Display *user = XOpenDisplay(nullptr);
        QVERIFY(user);
        const auto close = qScopeGuard([&] { XCloseDisplay(user); });
        AsynchronousPaster window([] { return false; }, {"UTF8_STRING"});
        KeptSink listener;
        const auto keyboard = platform::make_native_keyboard();
        QVERIFY(keyboard->install(listener.sink()));
        const QStringList typed{"+Shift_L", "+plus", "-plus", "-Shift_L", "+s",     "-s",
                                "+i",       "-i",    "+g",    "-g",       "+space", "-space"};
        QVERIFY(type_around_a_hold(user, *keyboard, listener, typed));
        QTRY_COMPARE(window.text(), std::string("+sig "));
        const std::vector<platform::KeyEvent> reported = listener.events();
        QVERIFY(std::none_of(reported.begin(), reported.end(),
                             [](const platform::KeyEvent &key) { return key.held_back; }));
        QVERIFY(keyboard->pass_on(reported));
        QTRY_COMPARE(window.text(), std::string("+sig +sig "));
        keyboard->remove();
    }
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestX11Keyboard>(argc, argv);
}

#include "tst_x11_keyboard.moc"
