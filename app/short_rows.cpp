#include "short_rows.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace app {

namespace {

class ShortRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // What a row draws: the style lays this out whole before eliding it.
    QString displayText(const QVariant &value, const QLocale &locale) const override
    {
        QString text = QStyledItemDelegate::displayText(value, locale);
        if (text.size() > DRAWN_ROW_CHARACTERS) // never half a surrogate pair at the end
            text.truncate(text[DRAWN_ROW_CHARACTERS - 1].isHighSurrogate() ? DRAWN_ROW_CHARACTERS - 1
                                                                           : DRAWN_ROW_CHARACTERS);
        return text;
    }
};

} // namespace

void draw_rows_short(QAbstractItemView &list)
{
    list.setItemDelegate(new ShortRowDelegate(&list));
}

} // namespace app
