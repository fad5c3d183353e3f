// The window's shortcuts on a real X display, whose key bindings give Ctrl+K to text editors
// (deleting to the end of the line): pressed in the body editor it still reaches the window.
// X also pastes its selection where a middle button is let go, which a Ctrl+click on a link must
// not do.
#include "editor/editor_fixture.h"
#include "opened_pages.h"
#include "private_x_server.h"

#include <QClipboard>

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

    void ctrl_click_on_a_link_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("double_click");
        QTest::newRow("left button") << Qt::LeftButton << false;
        QTest::newRow("middle button") << Qt::MiddleButton << false;
        QTest::newRow("left button, double click") << Qt::LeftButton << true;
        QTest::newRow("middle button, double click") << Qt::MiddleButton << true;
    }

    // The click opens the link and is taken whole: the body keeps its text, and the caret stays.
    // The second press of a double click goes with the first: it opens nothing more.
    void ctrl_click_on_a_link()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, double_click);
        set_body(window_, QStringLiteral("see www.a.org| now")); // the address at 4-13
        const QString text = window_.bodyField->toPlainText();
        QGuiApplication::clipboard()->setText(QStringLiteral("selected elsewhere"), QClipboard::Selection);
        QVERIFY(QGuiApplication::clipboard()->supportsSelection());
        OpenedPages opened;

        QTextCursor on_address(window_.bodyField->document());
        on_address.setPosition(8);
        const QPoint point = window_.bodyField->cursorRect(on_address).center();
        QTest::mouseClick(window_.bodyField->viewport(), button, Qt::ControlModifier, point);
        if (double_click) {
            QTest::mouseDClick(window_.bodyField->viewport(), button, Qt::ControlModifier, point);
            QTest::mouseRelease(window_.bodyField->viewport(), button, Qt::ControlModifier, point);
        }
        QCOMPARE(opened.pages, QList<QUrl>{QUrl(QStringLiteral("https://www.a.org"))});
        QCOMPARE(window_.bodyField->toPlainText(), text);
        QCOMPARE(window_.bodyField->textCursor().position(), 13);
    }

private:
    HostWindow window_;
};

int main(int argc, char **argv)
{
    return exec_on_private_display<TestEditorShortcutsX11>(argc, argv);
}

#include "tst_editor_shortcuts_x11.moc"
