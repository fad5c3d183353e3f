// The X11 keyboard hook on a private X server, fed keys through XTest from a connection of the
// test's own. The hook reads recorded events some time after they happen; a key remapped for one
// character and restored right after (as xdotool types a character the layout lacks) is still
// named by the mapping it was typed with, whatever other clients ask of the server meanwhile.

#include "private_x_server.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <platform/keyboard.h>

#include <QTest>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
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
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestX11Keyboard>(argc, argv);
}

#include "tst_x11_keyboard.moc"
