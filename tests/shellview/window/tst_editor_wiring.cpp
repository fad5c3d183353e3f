// The editor column's wiring: the shortcuts from anywhere in the window, the AI button, the
// profile button the Tab ring takes, and toolbar clicks that leave the focus in the editor.
#include "editor/editor_fixture.h"

class TestEditorWiring : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { show_with_body_focus(window_); }

    void profile_button_is_the_push_button() { QCOMPARE(window_.btnProfile, window_._profileBtn); }

    void shortcuts_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("body editor") << "bodyField";
        QTest::newRow("name field") << "nameField";
        QTest::newRow("snippet list") << "snippetList";
        QTest::newRow("filter field") << "filterBar";
    }

    // Ctrl+S saves once and Ctrl+K reaches the filter field (left out of the Tab ring) from
    // whichever widget has the focus; neither changes the body.
    void shortcuts()
    {
        QFETCH(QString, focused);
        set_body(window_, QStringLiteral("keep| this text"));
        auto *widget = window_.findChild<QWidget *>(focused);
        QVERIFY(widget);
        widget->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), widget);
        const BodySnapshot before = snapshot(window_);

        window_.saves = 0;
        QTest::keyClick(widget, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(window_.saves, 1);
        QTest::keyClick(widget, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), window_.filterBar);
        QVERIFY(snapshot(window_) == before);
    }

    void ai_button_opens_the_panel()
    {
        window_.musedeck_opens = 0;
        QTest::mouseClick(window_._tbAI, Qt::LeftButton);
        QCOMPARE(window_.musedeck_opens, 1);
    }

    // Toolbar buttons never take the focus: the selection stays in the editor and is acted on.
    void toolbar_click_keeps_the_editor_focus()
    {
        set_body(window_, QStringLiteral("{word|"));
        window_.bodyField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window_.bodyField);
        QTest::mouseClick(window_._tbBold, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window_.bodyField);
        QVERIFY(window_.bodyField->textCursor().hasSelection());
        QVERIFY(window_._tbBold->isChecked());
        QTest::mouseClick(window_._tbUndo, Qt::LeftButton);
        QVERIFY(!window_._tbBold->isChecked());
        QTest::mouseClick(window_._tbRedo, Qt::LeftButton);
        QVERIFY(window_._tbBold->isChecked());
    }

private:
    HostWindow window_;
};

QTEST_MAIN(TestEditorWiring)
#include "tst_editor_wiring.moc"
