#pragma once
// A list of the window's that takes the focus back without a current row when it had none: only
// the user's own move into it (Tab, a click) makes a row current.

class QAbstractItemView;

namespace app {

// Qt makes the first row of a list without a current row current whenever the list takes the
// focus, also when the window is activated again or a popup closes. Here a current row opens its
// snippet or group, asking about the form's unsaved changes first: the question would come up
// unasked, and after Cancel, as the window took the focus back, again and again, leaving Discard
// the only way out.
void keep_no_current_row_on_focus(QAbstractItemView &list);

} // namespace app
