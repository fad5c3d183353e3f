#pragma once
// Holds back what the panel would do to the snippet while the main window asks the user a question
// (unsaved changes, a deletion): the answer is about the body the user sees.

#include <QObject>

#include <functional>

namespace musedeck {

// Acts at once when no question is open. Else acts once the open question is answered and its
// asker has acted on the answer (a turn of the event loop later), again only when no other question
// is open by then; never once context is gone.
void when_no_question_open(QObject *context, std::function<void()> act);

} // namespace musedeck
