// What _build_ui builds: object names, texts, tooltips, fixed sizes, visibility, icons and the
// fallbacks without images (or with files that are no images); the banner; ownership of the
// buttons built without a parent; and where the layouts put things.
#include "body_fixture.h"
#include "editor/smart_paste_text_edit.h"
#include "temporary_resource_root.h"
#include "window/elided_text.h"
#include "window_fixture.h"

#include <shellview/app_theme.h>

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextDocument>

#include <algorithm>
#include <optional>

namespace {

// The three states of the window's image files that the tests build under.
enum class Images { Present, Missing, Broken };

// Names the state in data row tags, e.g. "btnHelp, broken images"; the empty string covers a value
// outside the three enumerators.
const char *images_name(Images images)
{
    switch (images) {
    case Images::Present: return "images";
    case Images::Missing: return "no images";
    case Images::Broken: return "broken images";
    }
    return "";
}

// The tree's images, none, or files of their names that hold no image.
std::optional<TemporaryResourceRoot> resource_root(Images images)
{
    // No temporary root for Present, so the window is built from the tree's own images.
    if (images == Images::Present)
        return std::nullopt;
    // Missing: a root holding no files at all, so every image lookup finds nothing.
    QHash<QString, QByteArray> files;
    if (images == Images::Broken) {
        // Broken: each of the window's image names gets a file that holds text instead of an
        // image, e.g. "styles/img/Help.png" with "not an image", so the loader finds a file but
        // can read no image from it.
        for (const char *name : {"banner2", "Help", "Idea", "Community", "Settings", "Delete", "Save", "AI"})
            files.insert(u"styles/img/%1.png"_qs.arg(QLatin1String(name)), "not an image");
    }
    // The root stays in place as long as the returned optional lives; callers keep it for the
    // whole test, across _build_ui.
    return std::make_optional<TemporaryResourceRoot>(files);
}

// The text a widget shows, chosen by its type, the first matching cast winning; any other widget
// gives an empty string, which matches the empty default of Expected::text.
QString shown_text(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *editor = qobject_cast<const QTextEdit *>(widget))
        return editor->toPlainText();
    return {};
}

// One attribute as built. -1 on an axis: that axis is not fixed. An empty icon size: no icon.
struct Expected {
    // The attribute name the fixture looks the widget up by; object_name may differ from it, as
    // btnEdit is named "btnSave".
    QString attribute;
    QString object_name;
    // Text the widget shows as read by shown_text; empty for widgets with none.
    QString text = {};
    // Checked as minimum equal to maximum on each axis that is not -1.
    QSize fixed = {-1, -1};
    bool hidden = false;
    QString tooltip = {};
    // Also the size of the icon's first available pixmap.
    QSize icon = {};
    // nullopt skips the focus policy check.
    std::optional<Qt::FocusPolicy> focus = std::nullopt;
    bool checkable = false;
    // A lower bound only; the default 0 always passes.
    int minimum_width = 0;
    // Checked only when the widget is a QLineEdit.
    QString placeholder = {};
    // Which resource root the row is built under.
    Images images = Images::Present;
};

// The attributes that show an image, in each state of the images.
QList<Expected> image_rows()
{
    // For each of the three image states, the nine widgets whose look depends on images, with the
    // fallback each one shows when no image can be read.
    QList<Expected> rows;
    for (Images images : {Images::Present, Images::Missing, Images::Broken}) {
        const bool present = images == Images::Present;
        // With images an icon of the given side; otherwise an empty size, so the row expects a
        // null icon.
        const auto icon = [present](int side) { return present ? QSize(side, side) : QSize(); };
        // Without images, the delete buttons show this bin glyph as text instead of an icon.
        const QString bin = present ? QString() : u"\U0001F5D1"_qs;
        const auto header_button = [&](const QString &name, const QString &tip) {
            // Header buttons: 44 x 44, not hidden, a 24-point icon when images exist, strong
            // focus.
            return Expected{name, name, {}, {44, 44}, false, tip, icon(24), Qt::StrongFocus};
        };
        const auto delete_selected = [&](const QString &name, const QString &tip) {
            // Delete-selected buttons: bin text as fallback, 36 x 36, hidden when built, 16-point
            // icon.
            return Expected{name, name, bin, {36, 36}, true, tip, icon(16)};
        };
        const QString ai_text = present ? QString() : u"\u2726"_qs;
        // Aggregate order: attribute, object name, text, fixed size, hidden, tooltip, icon, focus,
        // checkable, minimum width.
        QList<Expected> state{
            header_button(u"btnHelp"_qs, u"Open help"_qs),
            header_button(u"btnIdea"_qs, u"Send an idea"_qs),
            header_button(u"btnCommunity"_qs, u"Join the community"_qs),
            header_button(u"btnSettings"_qs, u"Settings"_qs),
            delete_selected(u"btnDeleteSelectedGroups"_qs, u"Delete selected groups"_qs),
            delete_selected(u"btnDeleteSelectedSnippets"_qs, u"Delete selected snippets"_qs),
            {u"btnEdit"_qs, u"btnSave"_qs, u"  Save"_qs, {-1, 40}, false, {}, icon(16), Qt::StrongFocus, false, 100},
            {u"btnDelete"_qs, u"btnDelete"_qs, bin, {40, 40}, false, u"Delete snippet"_qs, icon(18), Qt::StrongFocus},
            {u"_tbAI"_qs, u"toolbarBtnAI"_qs, ai_text, {32, 32}, false, u"AI (coming soon)"_qs, icon(18), Qt::NoFocus},
        };
        // Tags every row with its state, so built_widgets builds the matching root and each row
        // gets a distinct name.
        for (Expected &row : state)
            row.images = images;
        // Three states times nine rows: 27 rows in all.
        rows += state;
    }
    return rows;
}

// The attributes that look the same with or without images.
QList<Expected> plain_rows()
{
    // Toolbar buttons all share the object name "toolbarBtn", are 32 x 32 and take no focus;
    // checkable marks the formatting toggles.
    const auto toolbar = [](const QString &attribute, const QString &text, const QString &tip, bool checkable) {
        return Expected{attribute, u"toolbarBtn"_qs, text, {32, 32}, false, tip, {}, Qt::NoFocus, checkable};
    };
    // Labels fix nothing else: no fixed size, shown, no tooltip, and no focus check.
    const auto label = [](const QString &attribute, const QString &object_name, const QString &text) {
        return Expected{attribute, object_name, text};
    };
    // Rows that only need fields late in the aggregate use designated initializers, leaving the
    // rest at their defaults.
    return {
        {u"_profileBtn"_qs, u"btnProfile"_qs, u"?"_qs, {32, 32}, false, {}, {}, Qt::StrongFocus},
        {u"bannerImage"_qs, u"bannerImage"_qs, {}, {-1, -1}, true},
        {u"btnTheme"_qs, {}, {}, {-1, -1}, true},
        {u"timeSavedLabel"_qs, u"timeSavedLabel"_qs, u"0s"_qs, {-1, 28}},
        label(u"groupTitle"_qs, u"colTitle"_qs, u"Groups"_qs),
        {u"btnAddGroup"_qs, u"btnAddGroup"_qs, {}, {36, 36}, false, {}, {}, Qt::StrongFocus},
        {u"groupList"_qs, u"groupList"_qs, {}, {-1, -1}, false, {}, {}, Qt::StrongFocus},
        {u"_giftIcon"_qs, u"giftIcon"_qs, u"\u2191"_qs, {-1, -1}, true},
        {.attribute = u"updateButton"_qs,
         .object_name = u"updateButton"_qs,
         .text = u"New version available!"_qs,
         .hidden = true,
         .focus = Qt::StrongFocus,
         .minimum_width = 160},
        label(u"versionLabel"_qs, u"versionLabel"_qs, QStringLiteral("v" ZUB_PROJECT_VERSION)),
        label(u"snippetTitle"_qs, u"colTitle"_qs, u"Snippets"_qs),
        {u"btnAddSnippet"_qs, u"btnAddSnippet"_qs, {}, {36, 36}, false, {}, {}, Qt::StrongFocus},
        {.attribute = u"filterBar"_qs,
         .object_name = u"filterBar"_qs,
         .fixed = {-1, 40},
         .focus = Qt::ClickFocus,
         .placeholder = u"Filter snippets..."_qs},
        {u"snippetList"_qs, u"snippetList"_qs, {}, {-1, -1}, false, {}, {}, Qt::StrongFocus},
        label(u"nameLabel"_qs, u"fieldLabel"_qs, u"Snippet name"_qs),
        {u"nameField"_qs, u"nameField"_qs, {}, {-1, 40}, false, {}, {}, Qt::StrongFocus},
        label(u"groupLabel"_qs, u"fieldLabel"_qs, u"Snippet Group"_qs),
        {u"comboGroupBtn"_qs, u"comboGroupBtn"_qs, u"Select group"_qs, {-1, 40}, false, {}, {}, Qt::StrongFocus},
        label(u"descriptionLabel"_qs, u"fieldLabel"_qs, u"Description"_qs),
        {u"descriptionField"_qs, u"descriptionField"_qs, {}, {-1, 40}, false, {}, {}, Qt::StrongFocus},
        label(u"commandLabel"_qs, u"fieldLabel"_qs, u"Command"_qs),
        {u"commandFull"_qs, u"snippetCmd"_qs, {}, {-1, -1}, true},
        {u"cmdKey1"_qs, u"cmdKey1"_qs, u"+"_qs, {28, 40}, false, {}, {}, Qt::StrongFocus},
        {.attribute = u"cmdKey2"_qs,
         .object_name = u"cmdKey2"_qs,
         .fixed = {-1, 40},
         .focus = Qt::StrongFocus,
         .placeholder = u"command"_qs},
        label(u"commandHint"_qs, u"commandHint"_qs,
              u"Activate by typing +Command followed by SPACE in any text field"_qs),
        label(u"charCountLabel"_qs, u"charCountLabel"_qs, u"Characters: 0"_qs),
        label(u"wordCountLabel"_qs, u"wordCountLabel"_qs, u"Words: 0"_qs),
        {u"_fontBtn"_qs, u"fontBtn"_qs, u"Segoe UI"_qs, {-1, 32}, false, {}, {}, Qt::ClickFocus},
        {u"_sizeBtn"_qs, u"sizeBtn"_qs, u"12"_qs, {-1, 32}, false, {}, {}, Qt::ClickFocus},
        {u"_tbSizeMinus"_qs, u"sizeStepBtn"_qs, u"\u2212"_qs, {32, 32}, false, u"Decrease size"_qs, {}, Qt::NoFocus},
        {u"_tbSizePlus"_qs, u"sizeStepBtn"_qs, u"+"_qs, {32, 32}, false, u"Increase size"_qs, {}, Qt::NoFocus},
        toolbar(u"_tbBold"_qs, u"B"_qs, u"Bold"_qs, true),
        toolbar(u"_tbItalic"_qs, u"I"_qs, u"Italic"_qs, true),
        toolbar(u"_tbUnder"_qs, u"U"_qs, u"Underline"_qs, true),
        toolbar(u"_tbBullet"_qs, u"\u2022\u2261"_qs, u"Bullet list"_qs, true),
        toolbar(u"_tbNum"_qs, u"1\u2261"_qs, u"Numbered list"_qs, true),
        {u"_tbEmoji"_qs, u"toolbarBtn"_qs, {}, {32, 32}, false, u"Insert emoji"_qs, {22, 22}, Qt::NoFocus},
        toolbar(u"_tbUndo"_qs, u"\u21A9"_qs, u"Undo"_qs, false),
        toolbar(u"_tbRedo"_qs, u"\u21AA"_qs, u"Redo"_qs, false),
        {u"bodyField"_qs, u"bodyField"_qs, {}, {-1, -1}, false, {}, {}, Qt::ClickFocus},
    };
}

// The geometry of a widget in the coordinates of another one that holds it.
QRect rect_in(const QWidget *widget, const QWidget *reference)
{
    // QWidget::mapTo needs reference to be an ancestor of widget; the size is the widget's own.
    return {widget->mapTo(reference, QPoint(0, 0)), widget->size()};
}

// Finds a descendant by object name, searching recursively, cast to Widget; null when none
// matches.
template <typename Widget = QWidget>
Widget *child(const QWidget *parent, const char *name)
{
    return parent->findChild<Widget *>(QLatin1String(name));
}

// The program's light style sheet on the application, until the returned guard goes.
[[nodiscard]] auto with_app_style()
{
    // Light theme; the guard clears the application's style sheet when it goes out of scope, so
    // later tests build without it.
    shellview::apply_app_theme(false);
    return qScopeGuard([] { qApp->setStyleSheet(QString()); });
}

// The toolbar's controls, on one row or folded into two: each whole inside the toolbar, none over
// another, the AI button at the right end of the last row, and the separator that would start the
// second row hidden.
void check_toolbar(const HostWindow &w, bool folded)
{
    // All controls must fit the toolbar without overlap; the second group shares one row, below
    // the first group only when folded.
    const QWidget *toolbar = w.findChild<QWidget *>(u"richToolbar"_qs);
    const QList<const QWidget *> first{child(toolbar, "fontWrap"),
                                       child(toolbar, "sizeWrap"),
                                       w._tbSizeMinus,
                                       w._tbSizePlus,
                                       w._tbBold,
                                       w._tbItalic,
                                       w._tbUnder};
    const QList<const QWidget *> second{w._tbBullet, w._tbNum, w._tbEmoji, w._tbUndo, w._tbRedo, w._tbAI};
    QList<QRect> taken;
    // Each control must lie wholly within the toolbar and overlap no control checked before it;
    // the tooltip in the message names the one that failed.
    for (const QWidget *control : first + second) {
        const QRect place = rect_in(control, toolbar);
        QVERIFY2(toolbar->rect().contains(place), qPrintable(control->toolTip()));
        for (const QRect &other : taken)
            QVERIFY2(!other.intersects(place), qPrintable(control->toolTip()));
        taken.append(place);
    }
    // The bullet button's y is the second group's row, whether on the toolbar's one line or on its
    // second.
    const int second_row = rect_in(w._tbBullet, toolbar).y();
    for (const QWidget *control : second)
        QCOMPARE(rect_in(control, toolbar).y(), second_row);
    // Folded means the second group starts below the underline button's bottom edge.
    QCOMPARE(second_row > rect_in(w._tbUnder, toolbar).bottom(), folded);
    // On one row the toolbar is exactly 52 high; folded it is any other height.
    QCOMPARE(toolbar->height() == 52, !folded);
    // The AI button's right edge ends 14 pixels inside the toolbar's right edge, folded or not.
    QCOMPARE(rect_in(w._tbAI, toolbar).right() + 1, toolbar->width() - 14);
    const QList<QFrame *> separators = toolbar->findChildren<QFrame *>(u"toolbarSep"_qs);
    // Three separators are visible on one row; folded, the one that would start the second row is
    // hidden, leaving two.
    QCOMPARE(std::count_if(separators.begin(), separators.end(), [](const QFrame *s) { return s->isVisible(); }),
             folded ? 2 : 3);
}

} // namespace

// Lets Expected be carried as a data column.
Q_DECLARE_METATYPE(Expected)

class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    // One row per expected widget, named by attribute and image state.
    void built_widgets_data()
    {
        QTest::addColumn<Expected>("expected");
        for (const Expected &row : image_rows() + plain_rows())
            QTest::newRow(qPrintable(row.attribute + u", "_qs + QLatin1String(images_name(row.images)))) << row;
    }

    // Builds the window under the row's image state and compares the widget with every field of
    // the row.
    void built_widgets()
    {
        QFETCH(Expected, expected);
        // Kept until the test ends, so _build_ui reads its images from this root.
        const auto root = resource_root(expected.images);
        HostWindow window;
        window._build_ui();
        const QWidget *widget = attribute(window, expected.attribute);
        QVERIFY(widget);

        QCOMPARE(widget->objectName(), expected.object_name);
        QCOMPARE(shown_text(widget), expected.text);
        QCOMPARE(widget->toolTip(), expected.tooltip);
        QCOMPARE(widget->isHidden(), expected.hidden);
        // A fixed width is a minimum equal to the maximum; -1 skips the axis.
        if (expected.fixed.width() >= 0) {
            QCOMPARE(widget->minimumWidth(), expected.fixed.width());
            QCOMPARE(widget->maximumWidth(), expected.fixed.width());
        }
        if (expected.fixed.height() >= 0) {
            QCOMPARE(widget->minimumHeight(), expected.fixed.height());
            QCOMPARE(widget->maximumHeight(), expected.fixed.height());
        }
        // Lower bound: the update button must be at least 160 wide; 0 passes for every other row.
        QCOMPARE(widget->minimumWidth() >= expected.minimum_width, true);
        if (expected.focus)
            QCOMPARE(widget->focusPolicy(), *expected.focus);
        if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
            QCOMPARE(edit->placeholderText(), expected.placeholder);
        // Every button starts unchecked, checkable or not; its icon is null exactly when the row
        // expects no icon size.
        if (const auto *button = qobject_cast<const QAbstractButton *>(widget)) {
            QCOMPARE(button->isCheckable(), expected.checkable);
            QCOMPARE(button->isChecked(), false);
            QCOMPARE(button->icon().isNull(), expected.icon.isEmpty());
            if (!expected.icon.isEmpty()) {
                QCOMPARE(button->iconSize(), expected.icon);
                // value(0) gives an empty size if the icon has no pixmaps, which then fails
                // against the expected size.
                QCOMPARE(button->icon().availableSizes().value(0), expected.icon);
            }
        }
    }

    // Only an image that can be read replaces the text title.
    void banner_data()
    {
        // images: the resource state; object_name: the banner label's name; text: its text;
        // pixmap_height: 62 for the image, 0 for no pixmap.
        QTest::addColumn<Images>("images");
        QTest::addColumn<QString>("object_name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixmap_height");
        QTest::newRow("image") << Images::Present << u"bannerLogo"_qs << QString() << 62;
        // Without a readable image a text title named appTitle replaces the logo, whether the file
        // is missing or holds no image.
        QTest::newRow("no image") << Images::Missing << u"appTitle"_qs << u"Zub Snippets"_qs << 0;
        QTest::newRow("no readable image") << Images::Broken << u"appTitle"_qs << u"Zub Snippets"_qs << 0;
    }

    void banner()
    {
        QFETCH(Images, images);
        QFETCH(QString, object_name);
        QFETCH(QString, text);
        QFETCH(int, pixmap_height);
        const auto root = resource_root(images);
        HostWindow window;
        window._build_ui();
        // The pattern matches either name whole, and exactly one of the two labels may exist.
        const QList<QLabel *> labels = window.findChildren<QLabel *>(QRegularExpression(u"^(bannerLogo|appTitle)$"_qs));
        QCOMPARE(labels.size(), 1);
        const QLabel *banner = labels.first();
        QCOMPARE(banner->objectName(), object_name);
        QCOMPARE(banner->text(), text);
        // A label without a pixmap returns a null pixmap, whose height is 0.
        QCOMPARE(banner->pixmap().height(), pixmap_height);
        QVERIFY(banner->testAttribute(Qt::WA_TranslucentBackground));
    }

    // Checks the window's size limits and the frame of layouts that holds header, body and the
    // three columns.
    void window_and_frame()
    {
        HostWindow window;
        window._build_ui();
        // At least 1200 x 720, and never less than the controls need.
        QVERIFY(window.minimumWidth() >= 1200 && window.minimumHeight() >= 720);
        // The minimum size is never smaller than the minimum size hint on either axis.
        QCOMPARE(window.minimumSize(), window.minimumSize().expandedTo(window.minimumSizeHint()));
        QCOMPARE(window.size(), QSize(1480, 880));
        // A resize below the minimum is clamped to it on both axes.
        window.resize(900, 500);
        QCOMPARE(window.size(), window.minimumSize());

        QCOMPARE(window.centralWidget()->objectName(), u"centralWidget"_qs);
        // qobject_cast gives null if the layout is no QVBoxLayout, which the next check catches.
        const auto *frame = qobject_cast<QVBoxLayout *>(window.centralWidget()->layout());
        QVERIFY(frame);
        QCOMPARE(frame->contentsMargins(), QMargins(16, 16, 16, 16));
        QCOMPARE(frame->spacing(), 12);
        QCOMPARE(frame->count(), 2);
        QCOMPARE(frame->itemAt(0)->widget()->objectName(), u"headerBar"_qs);
        QCOMPARE(frame->itemAt(1)->widget()->objectName(), u"bodyWidget"_qs);
        // The body takes all extra height; the header keeps its own.
        QCOMPARE(frame->stretch(1), 1);

        QVERIFY(window.contentHLayout);
        QCOMPARE(window.contentHLayout->parentWidget()->objectName(), u"bodyWidget"_qs);
        QCOMPARE(window.contentHLayout->contentsMargins(), QMargins());
        QCOMPARE(window.contentHLayout->spacing(), 16);
        QStringList columns;
        for (int i = 0; i < window.contentHLayout->count(); ++i)
            columns << window.contentHLayout->itemAt(i)->widget()->objectName();
        QCOMPARE(columns, (QStringList{u"groupsColumn"_qs, u"snippetsColumn"_qs, u"editorColumn"_qs}));
        // The editor column, third, is the one that takes extra width.
        QCOMPARE(window.contentHLayout->stretch(2), 1);
    }

    // The header's hidden buttons have no parent and sit in no layout, yet the window frees them.
    void parentless_buttons_and_profile()
    {
        HostWindow window;
        window._build_ui();
        // bannerImage is held through a smart pointer, as the .get() below shows, and has no Qt
        // parent.
        QCOMPARE(window.bannerImage->parent(), nullptr);
        QCOMPARE(window.btnTheme->parent(), nullptr);
        // Not among the window's children, so Qt's parent-child cleanup does not free it.
        QVERIFY(!window.findChildren<QPushButton *>().contains(window.bannerImage.get()));
        // One button reached through two attributes.
        QVERIFY(window.btnProfile == window._profileBtn);
        QCOMPARE(window._profileBtn->parentWidget()->objectName(), u"profileWrapper"_qs);
        QCOMPARE(window.findChildren<QWidget *>(u"profileWrapper"_qs).size(), 1);
        // Five dividers in the header.
        QCOMPARE(window.findChild<QWidget *>(u"headerBar"_qs)->findChildren<QFrame *>(u"headerDivider"_qs).size(), 5);
    }

    void body_editor_starts_empty_in_the_body_font()
    {
        HostWindow window;
        window._build_ui();
        // The body field is the smart-paste editor, checked through qobject_cast.
        QVERIFY(qobject_cast<shellview::SmartPasteTextEdit *>(window.bodyField));
        QVERIFY(!window.bodyField->acceptRichText());
        QCOMPARE(window.bodyField->font().family(), u"Segoe UI"_qs);
        QCOMPARE(window.bodyField->font().pointSize(), 12);
        QCOMPARE(window.bodyField->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(window.bodyField->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QVERIFY(window.bodyField->document()->isEmpty());
        // Nothing to undo on a new window.
        QVERIFY(!window.bodyField->document()->isUndoAvailable());
    }

    // The window's body load and store are the editor's own: a body comes back as it went in,
    // with nothing to undo.
    void body_load_and_store()
    {
        HostWindow window;
        window._build_ui();
        // A title, two bullet lines and an encoded "two", with one font family run and one size
        // run over the range 0 to 5, the five characters of "Title".
        const glyphrun::SnippetBody body{glyphrun::encode_run(u"Title"_qs, true) + u"\n\u2022 one\n\u2022 "_qs
                                             + glyphrun::encode_run(u"two"_qs, false, true, true),
                                         runs(R"([[0, 5, "Georgia"]])"),
                                         runs("[[0, 5, 16]]"),
                                         {},
                                         {}};
        window._set_body_field_from_encoded(body);
        // Loading a body leaves nothing to undo.
        QVERIFY(!window.bodyField->document()->isUndoAvailable());
        // The plain text holds the characters only, with no encoding left in it.
        QCOMPARE(window.bodyField->toPlainText(), u"Title\n\u2022 one\n\u2022 two"_qs);
        // Storing gives back what was loaded, compared as JSON.
        QCOMPARE(body_json(window._encode_body_field()), body_json(body));
    }

    // Builds one window, shows it and measures every value here, so each data row is one
    // comparison; geometry only compares. The window stays in window_ until cleanupTestCase.
    void geometry_data()
    {
        QTest::addColumn<QVariant>("actual");
        QTest::addColumn<QVariant>("expected");
        window_ = std::make_unique<HostWindow>();
        window_->_build_ui();
        window_->show();
        // Shown and exposed, so the layouts have run and the sizes are the final ones.
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
        HostWindow &w = *window_;
        const auto *header = child(&w, "headerBar");
        const auto *body = child(&w, "bodyWidget");
        const auto *groups = child(&w, "groupsColumn");
        const auto *snippets = child(&w, "snippetsColumn");
        const auto *editor = child(&w, "editorColumn");
        const auto *filter_row = child(snippets, "filterWrapper");
        const auto *filter_box = child(snippets, "filterContainer");
        const auto *footer = child(groups, "groupsFooter");
        const auto *toolbar = child(editor, "richToolbar");
        const auto *wrapper = child(header, "profileWrapper");
        const auto *time_saved = child(header, "timeSavedContainer");
        const QList<QFrame *> dividers = header->findChildren<QFrame *>(u"headerDivider"_qs);
        // Coordinates in the header; right_of is right() + 1, the first pixel past the widget.
        const auto x_of = [header](const QWidget *widget) { return rect_in(widget, header).x(); };
        const auto right_of = [header](const QWidget *widget) { return rect_in(widget, header).right() + 1; };
        // One data row per measurement, named by what it measures.
        const auto row = [](const char *name, const QVariant &actual, const QVariant &expected) {
            QTest::newRow(name) << actual << expected;
        };

        // 16 pixels of frame margin on each side: 1480 − 32 = 1448 wide, 80 high.
        row("header", rect_in(header, &w), QRect(16, 16, 1448, 80));
        // 16 margin + 80 header + 12 spacing = 108; 880 − 108 − 16 = 756 high.
        row("body", rect_in(body, &w), QRect(16, 108, 1448, 756));
        row("groups column", rect_in(groups, body), QRect(0, 0, 300, 756));
        // Groups column 300 wide plus 16 spacing puts the snippets column at 316.
        row("snippets column", rect_in(snippets, body), QRect(316, 0, 330, 756));
        // 316 + 330 + 16 = 662, and 1448 − 662 = 786 for the editor column.
        row("editor column", rect_in(editor, body), QRect(662, 0, 786, 756));
        row("groups title row", rect_in(child(groups, "colHeader"), groups), QRect(0, 0, 300, 62));
        // 248 + 36 = 284, 16 from the groups column's right edge.
        row("groups plus button", rect_in(w.btnAddGroup, groups), QRect(248, 18, 36, 36));
        // 278 + 36 = 314, 16 from the snippets column's right edge.
        row("snippets plus button", rect_in(w.btnAddSnippet, snippets), QRect(278, 18, 36, 36));
        // The filter row starts below the 62-high title row and is 54 high, so the snippet list
        // starts at 62 + 54 = 116.
        row("filter row", rect_in(filter_row, snippets), QRect(0, 62, 330, 54));
        // 8 pixels in from each side: 330 − 16 = 314 wide.
        row("filter box", rect_in(filter_box, filter_row), QRect(8, 4, 314, 40));
        row("search glyph", rect_in(child(filter_box, "filterIcon"), filter_box).x(), 12);
        // 36 + 268 = 304, leaving 10 pixels at the box's right edge.
        row("filter field", rect_in(w.filterBar, filter_box), QRect(36, 0, 268, 40));
        row("snippet list top", rect_in(w.snippetList, snippets).y(), 116);
        row("group list top", rect_in(w.groupList, groups).y(), 62);
        row("group list meets footer", rect_in(w.groupList, groups).bottom() + 1, rect_in(footer, groups).y());
        // The footer ends at the column's bottom, 756.
        row("groups footer at the bottom", rect_in(footer, groups).bottom() + 1, 756);
        row("version label right margin", rect_in(w.versionLabel, footer).right() + 1, 300 - 16);
        row("banner left margin", x_of(child(header, "bannerLogo")), 26);
        // 1448 − 22 − 4 − 40 = 1382, a 40 x 40 block at y 20.
        row("profile block", rect_in(wrapper, header), QRect(1448 - 22 - 4 - 40, 20, 40, 40));
        row("profile button", rect_in(w._profileBtn, wrapper), QRect(4, 4, 32, 32));
        // The dot's right and bottom edges, 28 + 8 = 36, meet the profile button's, 4 + 32 = 36.
        row("profile dot", rect_in(child(wrapper, "profileDot"), wrapper), QRect(28, 28, 8, 8));
        row("header buttons", rect_in(w.btnHelp, header).size(), QSize(44, 44));
        // (80 − 44) / 2 = 18: centred in the 80-high header.
        row("header buttons centred", rect_in(w.btnSettings, header).y(), 18);
        row("dividers", dividers.size(), 5);
        // value(0) gives null if no divider exists, so the empty fallback size fails the
        // comparison.
        row("divider size", dividers.value(0) ? dividers[0]->size() : QSize(), QSize(1, 32));
        // Gaps along the header, each from the right edge of one widget to the left edge of the
        // next.
        row("time saved to first divider", x_of(dividers.value(0)) - right_of(time_saved), 24);
        row("first divider to help", x_of(w.btnHelp) - right_of(dividers.value(0)), 10);
        row("between header buttons", x_of(w.btnIdea) - right_of(w.btnHelp), 13);
        row("settings to last divider", x_of(dividers.value(4)) - right_of(w.btnSettings), 12);
        row("last divider to profile", x_of(wrapper) - right_of(dividers.value(4)), 12);
        // 750 wide, 36 less than the editor column, and 52 high.
        row("toolbar", rect_in(toolbar, child(editor, "bodyEditorWrap")).size(), QSize(786 - 36, 52));
        row("font box", rect_in(child(toolbar, "fontWrap"), toolbar), QRect(14, 10, 128, 32));
        row("AI button at the right end", rect_in(w._tbAI, toolbar).right() + 1, toolbar->width() - 14);
        // (52 − 32) / 2 = 10: centred in the 52-high toolbar.
        row("AI button centred", rect_in(w._tbAI, toolbar).y(), 10);
        // The plus sign's right edge touches the command field's left edge.
        row("plus glued to command", rect_in(w.cmdKey1, editor).right() + 1, rect_in(w.cmdKey2, editor).x());
        row("editor footer right margin", rect_in(w.wordCountLabel, editor).right() + 1,
            rect_in(child(editor, "editorFooter"), editor).right() + 1 - 16);
    }

    // Each row was measured in geometry_data; this only compares.
    void geometry()
    {
        QFETCH(QVariant, actual);
        QFETCH(QVariant, expected);
        QCOMPARE(actual, expected);
    }

    // The name and group fields share the free width 2 : 3, description and command 3 : 2, once
    // the window is wide enough for the command hint, which does not wrap, on one line.
    void field_proportions()
    {
        HostWindow window;
        window._build_ui();
        // 1900 wide, enough for the command hint on one line.
        window.resize(1900, 880);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int name = window.nameField->width();
        const int group = window.comboGroupBtn->parentWidget()->width();
        // 2 : 3 means name × 3 ≈ group × 2: a 400-wide name field with a 600-wide selector gives
        // 1200 on both sides; 5 pixels allow for rounding.
        QVERIFY2(qAbs(name * 3 - group * 2) <= 5, qPrintable(u"%1 : %2"_qs.arg(name).arg(group)));
        const int description = window.descriptionField->width();
        const int command = window.cmdKey2->parentWidget()->width();
        // 3 : 2 means description × 2 ≈ command × 3, with the same 5-pixel margin.
        QVERIFY2(qAbs(description * 2 - command * 3) <= 5, qPrintable(u"%1 : %2"_qs.arg(description).arg(command)));
    }

    // Extra size goes to the lists and the body editor; columns, header and toolbar keep theirs.
    void growing_the_window()
    {
        HostWindow window;
        window._build_ui();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Heights of the parts that must not grow with the window.
        const auto heights = [&window] {
            return QList<int>{window.findChild<QWidget *>(u"headerBar"_qs)->height(),
                              window.findChild<QWidget *>(u"richToolbar"_qs)->height(),
                              window.findChild<QWidget *>(u"filterWrapper"_qs)->height(),
                              window.findChild<QWidget *>(u"colHeader"_qs)->height(),
                              window.findChild<QWidget *>(u"editorFooter"_qs)->height(),
                              window.nameField->height()};
        };
        const QList<int> fixed_before = heights();
        const int list_before = window.groupList->height();
        const int editor_before = window.bodyField->height();
        const int editor_column_before = window.findChild<QWidget *>(u"editorColumn"_qs)->width();

        // 220 wider and 120 higher than the initial 1480 x 880.
        window.resize(1700, 1000);
        // QTRY_ because the layout after a resize runs from the event loop; the body editor takes
        // all 120 extra pixels.
        QTRY_COMPARE(window.bodyField->height(), editor_before + 120);
        QCOMPARE(heights(), fixed_before);
        // The group list also takes the whole 120.
        QCOMPARE(window.groupList->height(), list_before + 120);
        QCOMPARE(window.findChild<QWidget *>(u"groupsColumn"_qs)->width(), 300);
        QCOMPARE(window.findChild<QWidget *>(u"snippetsColumn"_qs)->width(), 330);
        // All 220 extra pixels of width go to the editor column, the only stretched one.
        QCOMPARE(window.findChild<QWidget *>(u"editorColumn"_qs)->width(), editor_column_before + 220);
    }

    // On a screen too narrow for the window (a laptop at 150 % has 1280 x 720 points, less a task
    // bar and a title bar), the list columns give up width, down to a floor; on a narrower screen
    // the toolbar folds into two rows where the columns alone could not make up the rest, and the
    // columns narrow down to what their own controls need, so that the editor column with its
    // buttons stays whole on the screen; the window never gets less than its controls need, and a
    // wide screen changes nothing. The rooms are the screens' points less a Windows task bar and
    // a title bar; at 200 % a 1920 x 1080 screen is lower than the header, the form, the toolbar
    // and a body of a few lines.
    void fits_a_small_screen_data()
    {
        // room: the screen space in points; columns_narrowed, toolbar_folded: what fit_to_screen
        // is expected to do; fits: whether the minimum size ends within the room.
        QTest::addColumn<QSize>("room");
        QTest::addColumn<bool>("columns_narrowed");
        QTest::addColumn<bool>("toolbar_folded");
        QTest::addColumn<bool>("fits");
        QTest::newRow("wide screen") << QSize(1920, 1000) << false << false << true;
        QTest::newRow("laptop at 150 %") << QSize(1280, 640) << true << false << true;
        QTest::newRow("1440 x 900 at 125 %") << QSize(1152, 640) << true << false << true;
        QTest::newRow("1366 x 768 at 125 %") << QSize(1093, 534) << true << true << true;
        QTest::newRow("1920 x 1080 at 175 %") << QSize(1097, 550) << true << true << true;
        // The one row where even the smallest layout stays larger than the room.
        QTest::newRow("1920 x 1080 at 200 %: lower than the controls go") << QSize(960, 476) << true << true << false;
    }
    void fits_a_small_screen()
    {
        QFETCH(QSize, room);
        QFETCH(bool, columns_narrowed);
        QFETCH(bool, toolbar_folded);
        QFETCH(bool, fits);
        // The program's style sheet, so the controls' size hints are the ones it shows.
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        // The minimum size before fitting, to compare with when nothing narrows.
        const QSize built = window.minimumSize();
        // 630 − 480 = 150: the width the two columns give up before reaching their 240 floor.
        const int column_room = 300 + 330 - 2 * 240;
        QWidget *groups_column = child(&window, "groupsColumn");
        QWidget *snippets_column = child(&window, "snippetsColumn");

        // Fits the window to the room, changing its minimum size and the columns' minimum widths.
        window.fit_to_screen(room);
        const int groups = groups_column->minimumWidth();
        const int snippets = snippets_column->minimumWidth();
        const int groups_need = groups_column->minimumSizeHint().width();
        const int snippets_need = snippets_column->minimumSizeHint().width();
        // Narrowed exactly when the two columns together end under their built 630.
        QCOMPARE(groups + snippets < 300 + 330, columns_narrowed);
        // Never below what each column's own controls need.
        QVERIFY(groups >= groups_need && snippets >= snippets_need);
        // If the window needs no more than 150 more than the room, e.g. 100, the columns give it
        // up and each keeps at least 240.
        if (built.width() - room.width() <= column_room)
            QVERIFY(groups >= 240 && snippets >= 240);
        QCOMPARE(window.minimumSize(), window.minimumSize().expandedTo(window.minimumSizeHint()));
        // When nothing narrows, the minimum size stays as built.
        if (!columns_narrowed)
            QCOMPARE(window.minimumSize(), built);
        // Fits means the minimum size lies within the room on both axes.
        QCOMPARE(window.minimumWidth() <= room.width() && window.minimumHeight() <= room.height(), fits);
        // Where it cannot fit, the columns are exactly at their controls' needs, the narrowest
        // they may go.
        if (!fits)
            QCOMPARE(groups + snippets, groups_need + snippets_need);
        // Folding spares the lists: they narrow below the floor only where the fold was not enough.
        if (toolbar_folded && fits)
            QVERIFY(groups >= 240 && snippets >= 240);

        // Laid out at its minimum size, the tightest case.
        window.resize(window.minimumSize());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), window.minimumSize());
        // The save, delete, AI and profile buttons must lie whole within the window.
        const QList<const QWidget *> buttons{window.btnEdit, window.btnDelete, window._tbAI, window.btnProfile};
        for (const QWidget *button : buttons)
            QVERIFY2(window.rect().contains(rect_in(button, &window)), qPrintable(button->objectName()));
        check_toolbar(window, toolbar_folded);

        // The columns' delete buttons show once rows are selected; the titles beside them stay whole.
        for (QPushButton *button : window.findChildren<QPushButton *>(QRegularExpression(u"^btnDeleteSelected"_qs)))
            button->show();
        // Flushes the layout requests, so the columns relayout with the buttons shown before the
        // titles are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (const QLabel *title : window.findChildren<QLabel *>(u"colTitle"_qs))
            QVERIFY2(title->width() >= title->minimumSizeHint().width(), qPrintable(title->text()));
    }

    // With the program's style sheet, the command's badge appearing beside its label moves no
    // field: the command field stays level with the description field.
    void command_badge_moves_nothing()
    {
        // The style sheet that gives the badge its look and size.
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QWidget *editor = child(&window, "editorColumn");
        const QWidget *command = window.cmdKey2->parentWidget();
        const QRect before = rect_in(command, editor);
        // Before the badge appears, the command frame is level with the description field.
        QCOMPARE(before.y(), rect_in(window.descriptionField, editor).y());

        window.commandFull->setText(u"+sig"_qs);
        window.commandFull->show();
        // Polls until the badge is shown and laid out with a width.
        QTRY_VERIFY(window.commandFull->isVisible() && window.commandFull->width() > 0);
        // Runs any pending relayout before the positions are measured again.
        QCoreApplication::processEvents();
        QCOMPARE(rect_in(command, editor), before);
        QCOMPARE(rect_in(window.descriptionField, editor).y(), before.y());
    }

    // However long the command in the badge (up to the 50 characters a command may have), the
    // window needs no more room than before, so it still fits the screen it was fitted to, and the
    // badge is never squeezed below what it needs to be drawn: it shortens itself within the editor
    // column and still holds the whole command.
    void a_long_command_badge_widens_nothing_data()
    {
        // Commands of up to 50 characters: "+" and 49 letters, narrow and wide ones.
        QTest::addColumn<QString>("command");
        QTest::newRow("short") << u"+sig"_qs;
        QTest::newRow("longest, narrow letters") << u"+"_qs + QString(49, u'i');
        QTest::newRow("longest, wide letters") << u"+"_qs + QString(49, u'W');
    }
    void a_long_command_badge_widens_nothing()
    {
        QFETCH(QString, command);
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        // Measured before the badge is shown.
        const QSize needed = window.minimumSizeHint();
        window.resize(window.minimumSize());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        window.commandFull->setText(command);
        window.commandFull->show();
        // Flushes layout requests and other events, so the hint is read after the badge has been
        // laid out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        // The window's minimum size hint is unchanged by the badge.
        QCOMPARE(window.minimumSizeHint(), needed);
        // The badge is given at least the width it needs to be drawn.
        QVERIFY(window.commandFull->width() >= window.commandFull->minimumSizeHint().width());
        const QWidget *editor = child(&window, "editorColumn");
        QVERIFY(editor->rect().contains(rect_in(window.commandFull, editor)));
        // The text stays the whole command; only the drawing is shortened.
        QCOMPARE(window.commandFull->text(), command);
    }

    // A name longer than its column is shortened to fit it: neither list scrolls sideways.
    void long_names_fit_their_lists()
    {
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        // A name far wider than either column.
        const QString name = u"Replies for the northern region team about delayed orders, refunds and exchanges"_qs;
        for (QListWidget *list : {window.groupList, window.snippetList})
            list->addItems({u"Mail"_qs, name});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        for (QListWidget *list : {window.groupList, window.snippetList}) {
            // Row 1, the long name, is made current, and the events it causes are processed before
            // the scroll bar is checked.
            list->setCurrentRow(1);
            QCoreApplication::processEvents();
            QVERIFY2(!list->horizontalScrollBar()->isVisible(), qPrintable(list->objectName()));
            // A maximum of 0 leaves no range to scroll sideways, whether or not the bar is shown.
            QCOMPARE(list->horizontalScrollBar()->maximum(), 0);
        }
    }

    // A long group name in the group selector is shortened to fit it: the selector keeps its
    // width and the name field beside it keeps its own, and the selector still holds the name whole.
    void a_long_group_name_moves_no_field()
    {
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        // A short name first gives the geometry the long one must not change.
        window.comboGroupBtn->setText(u"Mail"_qs);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QRect name = window.nameField->geometry();
        const QRect selector = window.comboGroupBtn->geometry();

        const QString group = u"Replies for the northern region team about delayed orders, refunds and exchanges"_qs;
        // Set after the window is shown, then layout requests and events are flushed.
        window.comboGroupBtn->setText(group);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QCOMPARE(window.nameField->geometry(), name);
        QCOMPARE(window.comboGroupBtn->geometry(), selector);
        // The selector's text is still the whole name.
        QCOMPARE(window.comboGroupBtn->text(), group);
    }

    // A group name is drawn as written: an "&" in it is no shortcut mark, so "R&D" does not read
    // "RD". The selector looks like a plain button that shows the same text.
    void the_group_selector_draws_the_name_as_written_data()
    {
        // Names with one ampersand and two in a row, which a plain button would read as shortcut
        // marks.
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << u"Mail"_qs;
        QTest::newRow("an ampersand") << u"R&D"_qs;
        QTest::newRow("two ampersands in a row") << u"Q&&A"_qs;
    }
    void the_group_selector_draws_the_name_as_written()
    {
        QFETCH(QString, name);
        const auto style = with_app_style();
        shellview::detail::ElidedTextButton selector(name);
        // The plain button gets each "&" doubled, which a QPushButton draws as one: "R&D" becomes
        // "R&&D" and is drawn "R&D", so its picture is the name as written.
        QPushButton plain(QString(name).replace(u'&', u"&&"_qs));
        for (QPushButton *button : {static_cast<QPushButton *>(&selector), &plain}) {
            // The same object name, so the style sheet's rules for the selector apply to both, and
            // the same size.
            button->setObjectName(u"comboGroupBtn"_qs);
            button->setFixedSize(220, 40);
        }
        QCOMPARE(selector.text(), name);
        // Pixel-equal pictures: the selector draws the name as the plain button draws it.
        QCOMPARE(selector.grab().toImage(), plain.grab().toImage());
    }

    // A font family longer than the font box is shortened with an ellipsis, as the box draws a
    // family that fits, instead of being cut off mid-letter; the box still holds the whole family.
    void a_long_font_family_is_shortened_in_its_box()
    {
        const auto style = with_app_style();
        HostWindow window;
        window._build_ui();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QPushButton *box = window._fontBtn;
        const QString family = u"Nimbus Sans Narrow Condensed Extra"_qs;
        // Computes the width the style leaves for a push button's content, the room the font box
        // draws its text in.
        QStyleOptionButton option;
        option.initFrom(box);
        const int room = box->style()->subElementRect(QStyle::SE_PushButtonContents, &option, box).width();
        // The family shortened with an ellipsis to that room, as the reference picture.
        const QString shortened = box->fontMetrics().elidedText(family, Qt::ElideRight, room);
        // Precondition: the family does not fit, otherwise the test would compare two identical
        // texts.
        QVERIFY(shortened != family);

        // The picture drawn from the pre-shortened text.
        box->setText(shortened);
        const QImage fitting = box->grab().toImage();
        box->setText(family);
        QCOMPARE(box->text(), family);
        // Setting the whole family draws the same pixels, while the text stays whole.
        QCOMPARE(box->grab().toImage(), fitting);
    }

    // A menu of more choices than the screen has room for (hundreds of groups, a font list) scrolls
    // within the screen, in both themes, instead of spreading into columns past its edge.
    void a_long_menu_stays_on_the_screen_data()
    {
        // Each theme's style sheet.
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void a_long_menu_stays_on_the_screen()
    {
        QFETCH(bool, dark);
        // The guard clears the sheet again when the test ends.
        shellview::apply_app_theme(dark);
        const auto plain = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QMenu menu;
        // 300 choices, more than a screen holds in one column.
        for (int i = 0; i < 300; ++i)
            menu.addAction(u"Group number %1"_qs.arg(i));
        const QRect screen = menu.screen()->availableGeometry();
        // Opened at the top-left of the available part of the screen.
        menu.popup(screen.topLeft());
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        // No taller than the screen.
        QVERIFY(menu.height() <= screen.height());
        // Under half the screen wide: one column, not several.
        QVERIFY2(menu.width() < screen.width() / 2, qPrintable(QString::number(menu.width())));
    }

    // Frees the window that geometry_data built, after all tests ran.
    void cleanupTestCase() { window_.reset(); }

private:
    // Built once in geometry_data and kept until cleanupTestCase.
    std::unique_ptr<HostWindow> window_;
};

// QTEST_MAIN provides main, creating the application object and running every slot with its data
// rows.
QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
