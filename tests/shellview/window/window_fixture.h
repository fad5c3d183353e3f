#pragma once
// A host window for the main-window tests: it records the host operations the window calls,
// and can be filled with a small library and a formatted body as the start program would.

#include <glyphrun/codec.h>
#include <shellview/main_ui.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

class HostWindow : public shellview::MainUI {
public:
    int saves = 0;
    int musedeck_opens = 0;
    QList<double> selected_sizes;

    void save_snippet() override { ++saves; }
    void _open_musedeck() override { ++musedeck_opens; }
    void _on_size_selected(double size) override { selected_sizes.append(size); }
};

// A meeting follow-up with a larger bold title, bullets, italic, underline, a link and emoji.
inline glyphrun::SnippetBody formatted_body()
{
    using glyphrun::encode_run;
    const QString title = QStringLiteral("Meeting follow-up");
    const QString url = QStringLiteral("https://example.com/notes");
    const QString encoded = encode_run(title, true) + u"\nHi "_qs + encode_run(u"Anna"_qs, true)
        + u",\nThanks for the call today. Here is what we agreed:\n\u2022 "_qs + encode_run(u"Kick-off"_qs, true)
        + u" on Monday at 10:00\n\u2022 Draft proposal by "_qs + encode_run(u"Friday"_qs, false, true)
        + u"\n\u2022 Budget review with "_qs + encode_run(u"finance"_qs, false, false, true)
        + u"\n\nThe notes are at "_qs + url + u" \U0001F642\n\nBest regards,\n"_qs
        + encode_run(u"Maria"_qs, true, true);
    const QString plain = glyphrun::decode_runs(encoded).plain;
    const auto link_start = plain.indexOf(url);
    return {encoded,
            {},
            QJsonArray{QJsonValue(QJsonArray{0, title.size(), 16})},
            QJsonArray{QJsonValue(QJsonArray{link_start, link_start + url.size(), url})},
            {}};
}

// What the start program shows once a snippet is open: groups, snippets, the snippet's fields.
inline void fill_sample_library(HostWindow &window)
{
    window.groupList->addItems({u"Sales"_qs, u"Support replies"_qs, u"Meetings"_qs, u"Personal"_qs});
    window.groupList->setCurrentRow(2);
    window.snippetList->addItems(
        {u"Meeting follow-up"_qs, u"Agenda request"_qs, u"Reschedule politely"_qs, u"Thanks for your time"_qs});
    window.snippetList->setCurrentRow(0);
    window.nameField->setText(u"Meeting follow-up"_qs);
    window.comboGroupBtn->setText(u"Meetings"_qs);
    window.descriptionField->setText(u"Summary after a customer call"_qs);
    window.cmdKey2->setText(u"followup"_qs);
    window.timeSavedLabel->setText(u"2h 14m"_qs);
    window._profileBtn->setText(u"M"_qs);
    window._set_body_field_from_encoded(formatted_body());
}

// A widget of the window by its attribute's name; none for an unknown name.
inline QWidget *attribute(HostWindow &w, const QString &name)
{
    const QHash<QString, QWidget *> all{
        {u"bannerImage"_qs, w.bannerImage.get()},
        {u"btnHelp"_qs, w.btnHelp},
        {u"btnIdea"_qs, w.btnIdea},
        {u"btnCommunity"_qs, w.btnCommunity},
        {u"btnSettings"_qs, w.btnSettings},
        {u"_profileBtn"_qs, w._profileBtn},
        {u"btnProfile"_qs, w.btnProfile},
        {u"btnTheme"_qs, w.btnTheme.get()},
        {u"timeSavedLabel"_qs, w.timeSavedLabel},
        {u"groupTitle"_qs, w.groupTitle},
        {u"btnAddGroup"_qs, w.btnAddGroup},
        {u"btnDeleteSelectedGroups"_qs, w.btnDeleteSelectedGroups},
        {u"groupList"_qs, w.groupList},
        {u"_giftIcon"_qs, w._giftIcon},
        {u"updateButton"_qs, w.updateButton},
        {u"versionLabel"_qs, w.versionLabel},
        {u"snippetTitle"_qs, w.snippetTitle},
        {u"btnAddSnippet"_qs, w.btnAddSnippet},
        {u"btnDeleteSelectedSnippets"_qs, w.btnDeleteSelectedSnippets},
        {u"filterBar"_qs, w.filterBar},
        {u"snippetList"_qs, w.snippetList},
        {u"nameLabel"_qs, w.nameLabel},
        {u"nameField"_qs, w.nameField},
        {u"groupLabel"_qs, w.groupLabel},
        {u"comboGroupBtn"_qs, w.comboGroupBtn},
        {u"btnEdit"_qs, w.btnEdit},
        {u"btnDelete"_qs, w.btnDelete},
        {u"descriptionLabel"_qs, w.descriptionLabel},
        {u"descriptionField"_qs, w.descriptionField},
        {u"commandLabel"_qs, w.commandLabel},
        {u"commandFull"_qs, w.commandFull},
        {u"cmdKey1"_qs, w.cmdKey1},
        {u"cmdKey2"_qs, w.cmdKey2},
        {u"commandHint"_qs, w.commandHint},
        {u"charCountLabel"_qs, w.charCountLabel},
        {u"wordCountLabel"_qs, w.wordCountLabel},
        {u"_fontBtn"_qs, w._fontBtn},
        {u"_sizeBtn"_qs, w._sizeBtn},
        {u"_tbSizeMinus"_qs, w._tbSizeMinus},
        {u"_tbSizePlus"_qs, w._tbSizePlus},
        {u"_tbBold"_qs, w._tbBold},
        {u"_tbItalic"_qs, w._tbItalic},
        {u"_tbUnder"_qs, w._tbUnder},
        {u"_tbBullet"_qs, w._tbBullet},
        {u"_tbNum"_qs, w._tbNum},
        {u"_tbEmoji"_qs, w._tbEmoji},
        {u"_tbUndo"_qs, w._tbUndo},
        {u"_tbRedo"_qs, w._tbRedo},
        {u"_tbAI"_qs, w._tbAI},
        {u"bodyField"_qs, w.bodyField},
    };
    return all.value(name);
}

// Every control that can take the keyboard focus: the Tab ring, the buttons built hidden (shown
// here), and the controls reached by click or shortcut only.
inline QList<QWidget *> focusable_controls(HostWindow &window)
{
    return {window.btnAddGroup,      window.groupList,     window.btnDeleteSelectedGroups,
            window.updateButton,     window.btnAddSnippet, window.btnDeleteSelectedSnippets,
            window.filterBar,        window.snippetList,   window.nameField,
            window.comboGroupBtn,    window.btnEdit,       window.btnDelete,
            window.descriptionField, window.cmdKey1,       window.cmdKey2,
            window._fontBtn,         window._sizeBtn,      window.bodyField,
            window.btnHelp,          window.btnIdea,       window.btnCommunity,
            window.btnSettings,      window._profileBtn};
}

// Where the window shows a control's focus, in window coordinates: the control itself, or the
// frame that holds it and carries its focus indication.
inline QRect focus_frame(const QWidget &window, const QWidget *control)
{
    static const QStringList frames{u"comboWrap"_qs, u"cmdContainer"_qs, u"filterContainer"_qs};
    const QWidget *frame = frames.contains(control->parentWidget()->objectName()) ? control->parentWidget() : control;
    return {frame->mapTo(&window, QPoint(0, 0)), frame->size()};
}
