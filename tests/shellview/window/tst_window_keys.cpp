// The window from the keyboard: Return and Enter on the focused button, the Tab ring, the list
// columns' keyboard filters, the focus-within frames and the initial focus.
#include "window/keyboard_filters.h"
#include "window_fixture.h"

#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using shellview::detail::ListNavFilter;

namespace {

// Records the key presses that reach the window itself, after its children left them.
class KeyProbe : public QObject {
public:
    // Key codes in the order they arrived at the filtered object. return_and_enter expects exactly
    // one entry per press in every row, whether or not a button was clicked.
    QList<int> keys;

    // Only observes. The returned false lets every event go on to the window's own handling, so
    // installing the probe cannot change which widget handles a key or whether the press ends up
    // accepted.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // Returning true here would swallow the key before the window sees it, and the accepted
        // flag that return_and_enter checks would no longer reflect the window's handler.
        return false;
    }
};

// Counts how often a style polishes one widget.
class PolishCounter : public QProxyStyle {
public:
    // The only widget whose polish calls are counted; polishes of any other widget pass straight
    // to the base style.
    const QWidget *watched = nullptr;
    // setStyle polishes the widget itself, so focus_within sets this back to zero after installing
    // the style, leaving only the polishes that focus changes cause.
    int polishes = 0;

    // Counts, then forwards to QProxyStyle, so the frame is styled exactly as without the counter.
    void polish(QWidget *widget) override
    {
        if (widget == watched)
            ++polishes;
        QProxyStyle::polish(widget);
    }
    using QProxyStyle::polish;
};

// The visible Tab ring with the update notice hidden, from the first plus button on.
const QStringList RING{u"btnAddGroup"_qs,      u"groupList"_qs,     u"btnAddSnippet"_qs, u"snippetList"_qs,
                       u"nameField"_qs,        u"comboGroupBtn"_qs, u"btnEdit"_qs,       u"btnDelete"_qs,
                       u"descriptionField"_qs, u"cmdKey1"_qs,       u"cmdKey2"_qs,       u"btnHelp"_qs,
                       u"btnIdea"_qs,          u"btnCommunity"_qs,  u"btnSettings"_qs,   u"btnProfile"_qs};

// The attribute name of a widget that can hold the focus, for readable failures.
QString name_of(HostWindow &w, const QWidget *widget)
{
    // Widgets that can hold the focus but are not stops of the ring; searching them too means a
    // focus that lands on one is reported by its attribute name and not by its object name.
    const QStringList beside{u"updateButton"_qs, u"filterBar"_qs, u"bodyField"_qs, u"btnDeleteSelectedGroups"_qs,
                             u"btnDeleteSelectedSnippets"_qs};
    // RING comes first in the concatenation, so if one widget appeared under two attribute names,
    // the ring's name would be the one reported.
    for (const QString &name : RING + beside) {
        // Compared by pointer against the widget the fixture returns for each name; a null focus
        // widget matches none of them.
        if (attribute(w, name) == widget)
            return name;
    }
    // Fallback for a widget outside both lists, or "(none)" when nothing in the application holds
    // the focus.
    return widget ? widget->objectName() : u"(none)"_qs;
}

// One key press as test data: a key plus its modifiers, used as a data column and, in a list, as a
// sequence of presses.
struct KeyStroke {
    Qt::Key key;
    // Defaults to no modifier, so KeyStroke{Qt::Key_Return} is a bare key.
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

} // namespace

// Needed before QTest::addColumn and QFETCH can carry KeyStroke, and QList<KeyStroke>, in a data
// table.
Q_DECLARE_METATYPE(KeyStroke)

class TestWindowKeys : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so each row starts on a new window with
    // no focus, rows or visibility left over from the one before.
    void init()
    {
        window_ = std::make_unique<HostWindow>();
        window_->_build_ui();
        window_->show();
        window_->activateWindow();
        // QApplication::focusWidget, which most checks here read, is only set inside the active
        // window; without this wait, setFocus calls could leave it null.
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

    // Destroys the window after each row, before init builds the next one.
    void cleanup() { window_.reset(); }

    // Return and keypad Enter click the focused enabled push button once, whatever modifiers
    // come with them; every other case reaches the base class, which leaves the key unhandled.
    void return_and_enter_data()
    {
        // focus: the attribute to give the focus to; disabled: whether that widget is then marked
        // disabled; stroke: the key sent to it; clicks: the total clicked signals expected across
        // all push buttons.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<int>("clicks");

        QTest::newRow("Return on save") << u"btnEdit"_qs << false << KeyStroke{Qt::Key_Return} << 1;
        QTest::newRow("keypad Enter on save")
            << u"btnEdit"_qs << false << KeyStroke{Qt::Key_Enter, Qt::KeypadModifier} << 1;
        QTest::newRow("Shift+Return on save")
            << u"btnEdit"_qs << false << KeyStroke{Qt::Key_Return, Qt::ShiftModifier} << 1;
        QTest::newRow("Ctrl+Return on save")
            << u"btnEdit"_qs << false << KeyStroke{Qt::Key_Return, Qt::ControlModifier} << 1;
        QTest::newRow("Ctrl+keypad Enter on delete")
            << u"btnDelete"_qs << false << KeyStroke{Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier} << 1;
        QTest::newRow("Shift+Enter on the group selector")
            << u"comboGroupBtn"_qs << false << KeyStroke{Qt::Key_Enter, Qt::ShiftModifier} << 1;
        // The plus button and the profile button show that any focused push button takes Return,
        // not only the editor's save and delete.
        QTest::newRow("Return on a plus button") << u"btnAddGroup"_qs << false << KeyStroke{Qt::Key_Return} << 1;
        QTest::newRow("Return on the profile button") << u"btnProfile"_qs << false << KeyStroke{Qt::Key_Return} << 1;
        // A line edit is no push button, so nothing is clicked; the same holds for the list below.
        QTest::newRow("Return on a line edit") << u"nameField"_qs << false << KeyStroke{Qt::Key_Return} << 0;
        QTest::newRow("Enter on a line edit")
            << u"cmdKey2"_qs << false << KeyStroke{Qt::Key_Enter, Qt::KeypadModifier} << 0;
        QTest::newRow("Return on a list") << u"groupList"_qs << false << KeyStroke{Qt::Key_Return} << 0;
        // With WA_Disabled set the button keeps the focus but is disabled, and it must not be
        // clicked.
        QTest::newRow("Return on a disabled button") << u"btnEdit"_qs << true << KeyStroke{Qt::Key_Return} << 0;
        QTest::newRow("another key on a button") << u"btnEdit"_qs << false << KeyStroke{Qt::Key_A} << 0;
        QTest::newRow("Escape on a button") << u"btnHelp"_qs << false << KeyStroke{Qt::Key_Escape} << 0;
    }

    // Each row focuses one widget, sends it one key press directly and checks three things: which
    // buttons emitted clicked, whether the window saw the key, and whether the press came back
    // accepted.
    void return_and_enter()
    {
        QFETCH(QString, focus);
        QFETCH(bool, disabled);
        QFETCH(KeyStroke, stroke);
        QFETCH(int, clicks);
        HostWindow &w = *window_;
        // The fixture looks up the widget by its attribute name, for example "btnEdit" for the
        // save button.
        QWidget *target = attribute(w, focus);
        target->setFocus();
        QCOMPARE(w.focusWidget(), target);
        // Qt moves the focus off a widget as it is disabled; the attribute alone makes the state
        // the window's handler guards against.
        target->setAttribute(Qt::WA_Disabled, disabled);
        // Every push button of the window is spied on, not only the target, so a Return that
        // clicked some other button would still be counted and caught.
        QList<QPushButton *> buttons = w.findChildren<QPushButton *>();
        // QSignalSpy is a QObject and cannot be copied into a QList, so each spy is held through a
        // shared_ptr; spies[i] belongs to buttons[i].
        QList<std::shared_ptr<QSignalSpy>> spies;
        for (QPushButton *button : buttons)
            spies.append(std::make_shared<QSignalSpy>(button, &QAbstractButton::clicked));
        KeyProbe probe;
        w.installEventFilter(&probe);

        // Built by hand and sent with sendEvent, not keyClick, so that the same event object can
        // be asked afterwards whether it was accepted.
        QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers);
        QApplication::sendEvent(target, &press);

        int total = 0;
        // Sums all clicks and requires that any button that was clicked is the target itself.
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            total += int(spies[i]->count());
            if (spies[i]->count())
                QCOMPARE(buttons[i], target);
        }
        QCOMPARE(total, clicks);
        // The window saw the key once, in every row, clicked or not.
        QCOMPARE(probe.keys, QList<int>{stroke.key});
        // Accepted exactly when something was clicked: Return on nameField clicks nothing and
        // leaves the press unaccepted, Return on btnEdit clicks once and accepts it.
        QCOMPARE(press.isAccepted(), clicks > 0);
    }

    // If Return activated the button twice, through the window's handler and through the button's
    // own, a checkable button would toggle twice and end unchecked; ending checked proves a single
    // toggle.
    void return_toggles_a_checkable_button_once()
    {
        HostWindow &w = *window_;
        w.btnEdit->setCheckable(true);
        w.btnEdit->setFocus();
        QTest::keyClick(w.btnEdit, Qt::Key_Return);
        QVERIFY(w.btnEdit->isChecked());
    }

    // Tab and Shift+Tab from one widget of the ring, the update notice hidden or shown.
    void tab_ring_data()
    {
        // from: the attribute that starts with the focus; update_shown: whether the update notice
        // is visible; to: the attribute expected to hold the focus after the one key.
        QTest::addColumn<QString>("from");
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<bool>("update_shown");
        QTest::addColumn<QString>("to");
        const KeyStroke tab{Qt::Key_Tab};
        // Qt reports Shift+Tab as Key_Backtab with Shift held; the last row sends a raw Key_Tab
        // with Shift instead, which must act the same.
        const KeyStroke back{Qt::Key_Backtab, Qt::ShiftModifier};
        QTest::newRow("command to help") << u"cmdKey2"_qs << tab << false << u"btnHelp"_qs;
        QTest::newRow("name to group") << u"nameField"_qs << tab << false << u"comboGroupBtn"_qs;
        QTest::newRow("delete to description") << u"btnDelete"_qs << tab << false << u"descriptionField"_qs;
        QTest::newRow("settings to profile button") << u"btnSettings"_qs << tab << false << u"btnProfile"_qs;
        // With the update notice hidden, Tab from the last ring stop wraps to the first; when the
        // notice is shown, it is visited between the two, both forwards and backwards.
        QTest::newRow("profile wraps to first plus") << u"btnProfile"_qs << tab << false << u"btnAddGroup"_qs;
        QTest::newRow("profile to shown update") << u"btnProfile"_qs << tab << true << u"updateButton"_qs;
        QTest::newRow("update wraps to first plus") << u"updateButton"_qs << tab << true << u"btnAddGroup"_qs;
        QTest::newRow("back from first plus to profile") << u"btnAddGroup"_qs << back << false << u"btnProfile"_qs;
        QTest::newRow("back from first plus to update") << u"btnAddGroup"_qs << back << true << u"updateButton"_qs;
        QTest::newRow("back from help to command") << u"btnHelp"_qs << back << false << u"cmdKey2"_qs;
        QTest::newRow("back from name to snippet list") << u"nameField"_qs << back << false << u"snippetList"_qs;
        // From cmdKey1, the first part of the command, one step back skips nothing:
        // descriptionField comes right before it in RING.
        QTest::newRow("Shift+Tab as Tab with Shift")
            << u"cmdKey1"_qs << KeyStroke{Qt::Key_Tab, Qt::ShiftModifier} << false << u"descriptionField"_qs;
    }

    // Starts on one widget of the ring, presses one key and names where the focus went.
    void tab_ring()
    {
        QFETCH(QString, from);
        QFETCH(KeyStroke, stroke);
        QFETCH(bool, update_shown);
        QFETCH(QString, to);
        HostWindow &w = *window_;
        // Set before focusing, so the focus chain that the key walks already includes or skips the
        // notice.
        w.updateButton->setVisible(update_shown);
        QWidget *start = attribute(w, from);
        // TabFocusReason, the reason a widget reached by Tab would have.
        start->setFocus(Qt::TabFocusReason);
        // QTRY_ polls while processing events, since the focus may settle only once pending events
        // are handled.
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, stroke.key, stroke.modifiers);
        // Compared by attribute name, so a failure reads e.g. "btnHelp" instead of a pointer.
        QCOMPARE(name_of(w, QApplication::focusWidget()), to);
    }

    // The widgets beside the ring: the filter field (reached with Ctrl+K) and the delete-selected
    // buttons, shown as the start program shows them. Tab from the filter goes on to the list it
    // filters, and a shown delete button comes before its plus button, as on the screen, so that
    // Tab from a plus button still enters its list.
    void tab_beside_the_ring_data()
    {
        // Each row presses one key from one widget, with the delete-selected buttons shown and
        // rows in both lists.
        QTest::addColumn<QString>("from");
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<QString>("to");
        const KeyStroke tab{Qt::Key_Tab};
        const KeyStroke back{Qt::Key_Backtab, Qt::ShiftModifier};
        QTest::newRow("filter to its list") << u"filterBar"_qs << tab << u"snippetList"_qs;
        QTest::newRow("back from filter to its plus") << u"filterBar"_qs << back << u"btnAddSnippet"_qs;
        QTest::newRow("group plus enters its list") << u"btnAddGroup"_qs << tab << u"groupList"_qs;
        QTest::newRow("snippet plus enters its list") << u"btnAddSnippet"_qs << tab << u"snippetList"_qs;
        QTest::newRow("profile to the groups' delete") << u"btnProfile"_qs << tab << u"btnDeleteSelectedGroups"_qs;
        QTest::newRow("groups' delete to its plus") << u"btnDeleteSelectedGroups"_qs << tab << u"btnAddGroup"_qs;
        QTest::newRow("back from group plus to its delete")
            << u"btnAddGroup"_qs << back << u"btnDeleteSelectedGroups"_qs;
        QTest::newRow("group list leaves to the snippets' delete")
            << u"groupList"_qs << tab << u"btnDeleteSelectedSnippets"_qs;
        QTest::newRow("snippets' delete to its plus") << u"btnDeleteSelectedSnippets"_qs << tab << u"btnAddSnippet"_qs;
        QTest::newRow("back from snippets' delete to group list")
            << u"btnDeleteSelectedSnippets"_qs << back << u"groupList"_qs;
    }

    void tab_beside_the_ring()
    {
        QFETCH(QString, from);
        QFETCH(KeyStroke, stroke);
        QFETCH(QString, to);
        HostWindow &w = *window_;
        // One group row made current and two snippet rows, so the lists have rows to enter; the
        // list_column rows show how an empty list or one without a current row behaves instead.
        w.groupList->addItem(u"Sales"_qs);
        w.groupList->setCurrentRow(0);
        w.snippetList->addItems({u"Greeting"_qs, u"Farewell"_qs});
        w.btnDeleteSelectedGroups->show();
        w.btnDeleteSelectedSnippets->show();
        QWidget *start = attribute(w, from);
        // OtherFocusReason: the filter field has click focus only, so it is focused here directly,
        // not reached by Tab.
        start->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), start);
        QTest::keyClick(start, stroke.key, stroke.modifiers);
        QCOMPARE(name_of(w, QApplication::focusWidget()), to);
    }

    // With one row in each list, Tab walks the whole ring once and Shift+Tab walks it back; it
    // never stops on the body editor or the filter field.
    void tab_walks_the_ring_both_ways()
    {
        // Walks the full ring forwards and then backwards, recording each stop by name, and
        // compares both walks with RING.
        HostWindow &w = *window_;
        // One row in each list, so Tab spends one press entering a list on its only row and the
        // next press leaves it, which makes each list exactly one stop.
        w.groupList->addItem(u"Sales"_qs);
        w.snippetList->addItem(u"Greeting"_qs);
        w.btnAddGroup->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w.btnAddGroup);

        QStringList forward{name_of(w, QApplication::focusWidget())};
        // RING.size() presses, 16, starting from btnAddGroup: the walk passes every stop once and
        // wraps back to btnAddGroup, giving 17 names.
        for (qsizetype i = 0; i < RING.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << name_of(w, QApplication::focusWidget());
        }
        QCOMPARE(forward, RING + QStringList{RING.first()});

        // The backward walk starts where the forward walk ended, on btnAddGroup again.
        QStringList backward{name_of(w, QApplication::focusWidget())};
        for (qsizetype i = 0; i < RING.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << name_of(w, QApplication::focusWidget());
        }
        // The expected backward walk is the forward list reversed: btnAddGroup, btnProfile,
        // btnSettings and so on down to btnAddGroup.
        QStringList reversed = RING + QStringList{RING.first()};
        std::reverse(reversed.begin(), reversed.end());
        QCOMPARE(backward, reversed);
    }

    // The body editor and the filter field are left out of the Tab ring but must still take the
    // focus from a mouse click.
    void click_focuses_editor_and_filter()
    {
        HostWindow &w = *window_;
        // The click goes to the viewport, the part of a QTextEdit that receives mouse events.
        QTest::mouseClick(w.bodyField->viewport(), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.bodyField);
        QTest::mouseClick(w.filterBar, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.filterBar);
    }

    // Tab and Shift+Tab in the body editor keep the focus there, wherever the caret stands in a
    // list line: Tab types a tab, Shift+Tab changes nothing. Shift+Tab once took the focus to
    // the first plus button, so the next Space typed opened the "New group" dialog.
    void tab_keys_stay_in_the_body_data()
    {
        // Caret positions in the six characters "• item": 0 before the bullet, 2 after the bullet
        // and its space, 4 inside "item", 6 at the end.
        QTest::addColumn<int>("caret");
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<QString>("expected");
        const KeyStroke tab{Qt::Key_Tab};
        const KeyStroke back{Qt::Key_Backtab, Qt::ShiftModifier};
        // Tab inserts a tab character at the caret: at 0 it goes before the bullet, at 2 between
        // the space and "item".
        QTest::newRow("Tab at the start") << 0 << tab << u"\t\u2022 item"_qs;
        QTest::newRow("Tab after the bullet") << 2 << tab << u"\u2022 \titem"_qs;
        QTest::newRow("Shift+Tab at the start") << 0 << back << u"\u2022 item"_qs;
        QTest::newRow("Shift+Tab after the bullet") << 2 << back << u"\u2022 item"_qs;
        QTest::newRow("Shift+Tab in the middle") << 4 << back << u"\u2022 item"_qs;
        QTest::newRow("Shift+Tab at the end") << 6 << back << u"\u2022 item"_qs;
    }

    void tab_keys_stay_in_the_body()
    {
        QFETCH(int, caret);
        QFETCH(KeyStroke, stroke);
        QFETCH(QString, expected);
        HostWindow &w = *window_;
        w.bodyField->setPlainText(u"\u2022 item"_qs);
        // Focused by a click, as a user would focus it, and then the caret is placed.
        QTest::mouseClick(w.bodyField->viewport(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), w.bodyField);
        QTextCursor cursor = w.bodyField->textCursor();
        cursor.setPosition(caret);
        w.bodyField->setTextCursor(cursor);
        QTest::keyClick(w.bodyField, stroke.key, stroke.modifiers);
        QCOMPARE(name_of(w, QApplication::focusWidget()), u"bodyField"_qs);
        QCOMPARE(w.bodyField->toPlainText(), expected);
    }

    // A column from the keyboard: keys pressed in turn from the plus button of the groups
    // column, with the list holding some rows, none of them current.
    void list_column_data()
    {
        // rows: how many rows the group list holds; strokes: presses sent in order; focus: the
        // attribute holding the focus at the end; current: the list's current row at the end, -1
        // for none.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<KeyStroke>>("strokes");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("current");
        const KeyStroke tab{Qt::Key_Tab};
        const KeyStroke back{Qt::Key_Backtab, Qt::ShiftModifier};
        const KeyStroke up{Qt::Key_Up};
        const KeyStroke down{Qt::Key_Down};
        using Strokes = QList<KeyStroke>;
        QTest::newRow("Tab enters on the first row") << 3 << Strokes{tab} << u"groupList"_qs << 0;
        QTest::newRow("Down enters on the first row") << 3 << Strokes{down} << u"groupList"_qs << 0;
        QTest::newRow("Tab walks the rows") << 3 << Strokes{tab, tab, tab} << u"groupList"_qs << 2;
        // With 3 rows the first Tab enters on row 0, two more reach row 2, and the fourth leaves
        // the column for btnAddSnippet while the current row stays 2.
        QTest::newRow("Tab on the last row leaves") << 3 << Strokes{tab, tab, tab, tab} << u"btnAddSnippet"_qs << 2;
        QTest::newRow("Shift+Tab walks back") << 3 << Strokes{tab, tab, tab, back} << u"groupList"_qs << 1;
        // Three Tabs reach row 2; Shift+Tab goes to row 1, then row 0, and the third Shift+Tab
        // returns to the plus button, leaving row 0 current.
        QTest::newRow("Shift+Tab on the first row returns to plus")
            << 3 << Strokes{tab, tab, tab, back, back, back} << u"btnAddGroup"_qs << 0;
        QTest::newRow("Up on the first row returns to plus") << 3 << Strokes{tab, up} << u"btnAddGroup"_qs << 0;
        QTest::newRow("Up on a lower row is the list's") << 3 << Strokes{tab, tab, tab, up} << u"groupList"_qs << 1;
        QTest::newRow("Down is the list's") << 3 << Strokes{tab, down} << u"groupList"_qs << 1;
        // Down on the last row keeps both the focus and the row: after Tab enters on row 0, three
        // Downs end on row 2.
        QTest::newRow("Down on the last row stays") << 3 << Strokes{tab, down, down, down} << u"groupList"_qs << 2;
        QTest::newRow("Ctrl+Tab walks like Tab")
            << 3 << Strokes{tab, {Qt::Key_Tab, Qt::ControlModifier}} << u"groupList"_qs << 1;
        QTest::newRow("Ctrl+Backtab walks back like Shift+Tab")
            << 3 << Strokes{tab, tab, {Qt::Key_Backtab, Qt::ControlModifier}} << u"groupList"_qs << 0;
        // With no rows there is nothing to make current, so entering leaves the current row at -1.
        QTest::newRow("empty list: Down enters without a row") << 0 << Strokes{down} << u"groupList"_qs << -1;
        QTest::newRow("empty list: Tab enters") << 0 << Strokes{tab} << u"groupList"_qs << -1;
        // An empty list keeps the focus on repeated Tab instead of passing it on.
        QTest::newRow("empty list keeps Tab") << 0 << Strokes{tab, tab, tab} << u"groupList"_qs << -1;
        QTest::newRow("empty list: Shift+Tab returns to plus") << 0 << Strokes{tab, back} << u"btnAddGroup"_qs << -1;
        QTest::newRow("empty list: Up returns to plus") << 0 << Strokes{down, up} << u"btnAddGroup"_qs << -1;
        // From the plus button Shift+Tab leaves the column backwards and wraps to the ring's last
        // stop, btnProfile; the list is not touched and has no current row.
        QTest::newRow("Shift+Tab from plus leaves the column backwards")
            << 3 << Strokes{back} << u"btnProfile"_qs << -1;
    }

    // Fills the group list, focuses its plus button and sends each stroke to whatever holds the
    // focus at that moment.
    void list_column()
    {
        QFETCH(int, rows);
        QFETCH(QList<KeyStroke>, strokes);
        QFETCH(QString, focus);
        QFETCH(int, current);
        HostWindow &w = *window_;
        for (int i = 0; i < rows; ++i)
            w.groupList->addItem(u"Group %1"_qs.arg(i));
        // Precondition of every row: no current row before the first stroke, so entering the list
        // has to pick one.
        QCOMPARE(w.groupList->currentRow(), -1);
        w.btnAddGroup->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), w.btnAddGroup);
        // Each stroke goes to the current focus widget, since the focus moves between strokes from
        // the plus button to the list and possibly on.
        for (const KeyStroke &stroke : strokes)
            QTest::keyClick(QApplication::focusWidget(), stroke.key, stroke.modifiers);
        QCOMPARE(name_of(w, QApplication::focusWidget()), focus);
        QCOMPARE(w.groupList->currentRow(), current);
    }

    // Without a plus button to go back to, leaving upwards takes Qt's usual course.
    void list_filter_without_plus_button_data()
    {
        // consumed: what the filter's eventFilter returns, true when the filter itself handled the
        // key.
        QTest::addColumn<KeyStroke>("stroke");
        QTest::addColumn<int>("current");
        QTest::addColumn<bool>("consumed");
        // These three rows would leave the list upwards; with no plus button to go back to, the
        // filter returns false and lets Qt handle the key.
        QTest::newRow("Shift+Tab on the first row") << KeyStroke{Qt::Key_Tab, Qt::ShiftModifier} << 0 << false;
        QTest::newRow("Backtab without a current row") << KeyStroke{Qt::Key_Backtab} << -1 << false;
        QTest::newRow("Up on the first row") << KeyStroke{Qt::Key_Up} << 0 << false;
        // Shift+Tab on row 1 only moves within the list, so the filter handles it; Tab without a
        // current row is handled too.
        QTest::newRow("Shift+Tab on a lower row") << KeyStroke{Qt::Key_Tab, Qt::ShiftModifier} << 1 << true;
        QTest::newRow("Tab without a current row") << KeyStroke{Qt::Key_Tab} << -1 << true;
    }

    void list_filter_without_plus_button()
    {
        QFETCH(KeyStroke, stroke);
        QFETCH(int, current);
        QFETCH(bool, consumed);
        // A bare list outside any window, with a filter that is given the list alone and no plus
        // button.
        QListWidget list;
        list.addItems({u"a"_qs, u"b"_qs});
        list.setCurrentRow(current);
        ListNavFilter filter(&list);
        QKeyEvent press(QEvent::KeyPress, stroke.key, stroke.modifiers);
        // eventFilter is called directly, so no event loop, window or focus is needed to read its
        // decision.
        QCOMPARE(filter.eventFilter(&list, &press), consumed);
    }

    // The frames of the group selector and the command reflect the focus of what they hold;
    // only a change re-polishes the frame.
    void focus_within()
    {
        // Checks the focusWithin property on the two frames that hold the group selector and the
        // command, and counts how often each change re-polishes the command frame.
        HostWindow &w = *window_;
        QWidget *group_frame = w.comboGroupBtn->parentWidget();
        QWidget *command_frame = w.cmdKey1->parentWidget();
        QCOMPARE(group_frame->objectName(), u"comboWrap"_qs);
        QCOMPARE(command_frame->objectName(), u"cmdContainer"_qs);
        // Until the first focus change reaches a frame, the property is not set at all.
        QVERIFY(!group_frame->property("focusWithin").isValid());
        QVERIFY(!command_frame->property("focusWithin").isValid());
        // The counting style lives on the stack; it is taken off the frame again at the end of the
        // test, before it is destroyed.
        PolishCounter style;
        style.watched = command_frame;
        command_frame->setStyle(&style);
        style.polishes = 0;

        w.cmdKey1->setFocus(Qt::TabFocusReason);
        QCOMPARE(command_frame->property("focusWithin"), QVariant(true));
        QVERIFY(!group_frame->property("focusWithin").isValid());
        // One polish for the first change of the command frame to true.
        QCOMPARE(style.polishes, 1);

        // A move inside the frame clears and sets the property again.
        w.cmdKey2->setFocus(Qt::TabFocusReason);
        QCOMPARE(command_frame->property("focusWithin"), QVariant(true));
        // Moving from cmdKey1 to cmdKey2 sets the property to false and back to true: two more
        // polishes, three in all.
        QCOMPARE(style.polishes, 3);

        // A second FocusIn with the property already true changes nothing, so the count stays at
        // 3.
        QFocusEvent again(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(w.cmdKey2, &again);
        QCOMPARE(style.polishes, 3);

        // The focus leaves the command frame: its property turns false, the fourth polish, and the
        // group frame's turns true.
        w.comboGroupBtn->setFocus(Qt::TabFocusReason);
        QCOMPARE(command_frame->property("focusWithin"), QVariant(false));
        QCOMPARE(group_frame->property("focusWithin"), QVariant(true));
        QCOMPARE(style.polishes, 4);

        // Any focus loss clears it, a popup's too.
        QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
        // A FocusOut with PopupFocusReason, as when a menu opens from the selector, is sent by
        // hand to the selector.
        QApplication::sendEvent(w.comboGroupBtn, &popup);
        QCOMPARE(group_frame->property("focusWithin"), QVariant(false));
        // Restores the application's style on the frame before the counting style goes out of
        // scope.
        command_frame->setStyle(nullptr);
    }

    // On the first turn of the event loop the window takes the focus, even from a child that
    // the host focused after _build_ui.
    void initial_focus()
    {
        // A window of its own, not the one from init, so the focus can be set before the window is
        // ever shown.
        HostWindow window;
        window._build_ui();
        // The focus the window has to take back once it runs.
        window.nameField->setFocus();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Polls until the window itself, not one of its children, holds the application's focus.
        QTRY_COMPARE(QApplication::focusWidget(), &window);
        // Neither any ring stop nor the widgets beside it may have the focus; the failure message
        // names the widget.
        for (const QString &name : RING + QStringList{u"updateButton"_qs, u"bodyField"_qs, u"filterBar"_qs})
            QVERIFY2(!attribute(window, name)->hasFocus(), qPrintable(name));
    }

private:
    // Created by init and destroyed by cleanup around each test and data row.
    std::unique_ptr<HostWindow> window_;
};

// QTEST_MAIN provides main, creating the application object and running every slot with its data
// rows.
QTEST_MAIN(TestWindowKeys)
#include "tst_window_keys.moc"
