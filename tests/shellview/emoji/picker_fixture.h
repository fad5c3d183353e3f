#pragma once
// A small emoji catalogue for the picker's tests, and helpers to reach a picker's pages and
// buttons: "Faces" has 20 emoji (rows of 8, 8 and 4), "Animals" repeats one face, "Food" has 3
// and "Transport" 100, enough to scroll.

#include "emoji/emoji_catalogue.h"
#include "emoji/emoji_key_filter.h"
#include "emoji/emoji_picker.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>

inline shellview::EmojiCategories fixture_categories()
{
    using shellview::EmojiEntry;
    QList<EmojiEntry> faces;
    const QStringList face_names{u"grinning face"_qs,
                                 u"Grinning Face With Big Eyes"_qs,
                                 u"grinning face with smiling eyes"_qs,
                                 u"beaming face"_qs,
                                 u"squinting face"_qs,
                                 u"sweat smile"_qs,
                                 u"rolling on the floor"_qs,
                                 u"tears of joy"_qs,
                                 u"slightly smiling face"_qs,
                                 u"upside-down face"_qs,
                                 u"winking face"_qs,
                                 u"smiling face with smiling eyes"_qs,
                                 u"smiling face with halo"_qs,
                                 u"smiling face with hearts"_qs,
                                 u"heart eyes"_qs,
                                 u"star-struck"_qs,
                                 u"face blowing a kiss"_qs,
                                 u"kissing face"_qs,
                                 u"smiling face"_qs,
                                 u"kissing face with closed eyes"_qs};
    const QList<char32_t> face_points{0x1F600, 0x1F603, 0x1F604, 0x1F601, 0x1F606, 0x1F605, 0x1F923,
                                      0x1F602, 0x1F642, 0x1F643, 0x1F609, 0x1F60A, 0x1F607, 0x1F970,
                                      0x1F60D, 0x1F929, 0x1F618, 0x1F617, 0x263A,  0x1F61A};
    for (qsizetype i = 0; i < face_points.size(); ++i)
        faces.append({QString::fromUcs4(&face_points[i], 1), face_names[i]});
    faces[18].c += QChar(0xFE0F);

    QList<EmojiEntry> transport;
    for (char32_t point = 0x1F680; point < 0x1F680 + 100; ++point)
        transport.append({QString::fromUcs4(&point, 1), u"vehicle "_qs + QString::number(point - 0x1F680)});

    return {
        {u"Faces"_qs, u"\U0001F600"_qs, faces},
        {u"Animals"_qs,
         u"\U0001F431"_qs,
         {{u"\U0001F431"_qs, u"cat face"_qs}, {u"\U0001F600"_qs, u"grinning face"_qs}}},
        {u"Food"_qs,
         u"\U0001F34E"_qs,
         {{u"\U0001F34E"_qs, u"red apple"_qs}, {u"\U0001F350"_qs, u"pear"_qs}, {u"\U0001F34B"_qs, u"lemon"_qs}}},
        {u"Transport"_qs, u"\U0001F680"_qs, transport},
    };
}

// The emoji buttons of the page shown, in reading order.
inline QList<QPushButton *> shown_buttons(const shellview::EmojiPicker &picker)
{
    return picker.key_filter()->emoji_buttons();
}

// The tooltips of the emoji buttons of the page shown.
inline QStringList shown_names(const shellview::EmojiPicker &picker)
{
    QStringList names;
    for (const QPushButton *button : shown_buttons(picker))
        names.append(button->toolTip());
    return names;
}

inline QScrollArea *shown_page(const shellview::EmojiPicker &picker)
{
    return qobject_cast<QScrollArea *>(picker.pages()->currentWidget());
}

// Runs what was deferred to the next turn of the event loop, and deferred deletions.
inline void next_turn()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A picker over the fixture catalogue, shown, with its first focus given.
struct ShownPicker {
    QWidget window;
    QPointer<shellview::EmojiPicker> picker;

    ShownPicker() : picker(shellview::EmojiPicker::open(&window, fixture_categories(), true, &window)) { next_turn(); }
    ~ShownPicker() { delete picker; }
};

// The picker a window shows, if any.
inline shellview::EmojiPicker *visible_picker(const QWidget &window)
{
    for (shellview::EmojiPicker *picker : window.findChildren<shellview::EmojiPicker *>()) {
        if (picker->isVisible())
            return picker;
    }
    return nullptr;
}
