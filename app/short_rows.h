#pragma once
// The rows of the window's lists are drawn from the start of their text only. A row shows one
// line, elided to the list's width, but the style lays out the whole text first: a name a file
// holds at a megabyte made every repaint of its list (a hover, a scroll) take a fifth of a second.
// A row whose text draws nothing (a snippet stored without a name) reads as BLANK_NAME.

class QAbstractItemView;

namespace app {

// Gives the list a delegate that draws each row from the start of its text.
void draw_rows_short(QAbstractItemView &list);

} // namespace app
