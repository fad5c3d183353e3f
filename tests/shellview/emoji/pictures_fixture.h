#pragma once
// The emoji pictures of a body document, written out for readable comparisons.

#include "common/constants.h"
#include "emoji/emoji_images.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>

// One entry per picture of the document: "<emoji>@<size>:<box>", in document order.
inline QStringList pictures_of(const QTextDocument *doc)
{
    QStringList pictures;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat fmt = it.fragment().charFormat();
            const QString emoji = shellview::picture_emoji(fmt);
            for (int i = 0; !emoji.isEmpty() && i < it.fragment().length(); ++i)
                pictures << QStringLiteral("%1@%2:%3")
                                .arg(emoji)
                                .arg(fmt.doubleProperty(shellview::EMOJI_SIZE_PROP))
                                .arg(fmt.toImageFormat().width());
        }
    }
    return pictures;
}
