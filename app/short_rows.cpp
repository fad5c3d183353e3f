#include "short_rows.h"

#include "shown_names.h"

#include <commonwidgets/drawn_start.h>
#include <commonwidgets/one_line.h>

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace app {

namespace {

class ShortRowDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // What a row draws: the style lays this out whole before eliding it. A row is one line, so
    // line breaks and tabs in a name stored by hand show as spaces instead of cutting it short.
    QString displayText(const QVariant &value, const QLocale &) const override
    {
        const QString start = commonwidgets::drawn_start(value.toString());
        return draws_blank(start) ? BLANK_NAME : commonwidgets::one_line(start).replace(u'\t', u' ');
    }

protected:
    // The stand-in for a blank text is set apart from a name that reads the same.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->features.testFlag(QStyleOptionViewItem::HasDisplay)
            && draws_blank(commonwidgets::drawn_start(index.data(Qt::DisplayRole).toString())))
            option->font.setItalic(true);
    }
};

} // namespace

void draw_rows_short(QAbstractItemView &list)
{
    list.setItemDelegate(new ShortRowDelegate(&list));
}

} // namespace app
