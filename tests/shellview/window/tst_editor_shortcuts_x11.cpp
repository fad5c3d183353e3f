// The window's shortcuts on a real X display, whose key bindings give Ctrl+K to text editors
// (deleting to the end of the line): pressed in the body editor it still reaches the window.
#include "editor/editor_fixture.h"
#include "private_x_server.h"

class TestEditorShortcutsX11 : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { show_with_body_focus(window_); }

    void ctrl_k_from_the_body_editor()
    {
        set_body(window_, QStringLiteral("keep| this text"));
        window_.bodyField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window_.bodyField);
        QTest::keyClick(window_.bodyField, Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), window_.filterBar);
        QCOMPARE(window_.bodyField->toPlainText(), QStringLiteral("keep this text"));
    }

    void ctrl_s_from_the_body_editor()
    {
        window_.bodyField->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), window_.bodyField);
        window_.saves = 0;
        QTest::keyClick(window_.bodyField, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(window_.saves, 1);
    }

private:
    HostWindow window_;
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEditorShortcutsX11>(argc, argv);
}

#include "tst_editor_shortcuts_x11.moc"
