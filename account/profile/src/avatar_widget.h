#pragma once
// The round badge in the profile window's header: a purple disc with the user's initials.

#include "profile/profile_export.h"

#include <QString>
#include <QWidget>

namespace profile::detail {

class PROFILE_TEST_EXPORT AvatarWidget : public QWidget {
    Q_OBJECT

public:
    // Keeps the first two characters of initials, upper-cased; the widget is size x size pixels.
    explicit AvatarWidget(const QString &initials, int size = 38, QWidget *parent = nullptr);

    const QString &initials() const { return initials_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString initials_;
};

} // namespace profile::detail
