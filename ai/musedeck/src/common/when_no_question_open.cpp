#include "when_no_question_open.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace musedeck {
namespace {

// Rides on the question and goes on once it is hidden or gone.
class AfterQuestion final : public QObject {
public:
    AfterQuestion(QWidget *question, QObject *context, std::function<void()> act)
        : QObject(question), context_(context), act_(std::move(act))
    {
        question->installEventFilter(this);
    }
    ~AfterQuestion() override { go_on(); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide) {
            go_on();
            deleteLater();
        }
        return false;
    }

private:
    // The asker acts on the answer before the event loop turns again.
    void go_on()
    {
        if (!act_ || !context_)
            return;
        QObject *context = context_;
        QTimer::singleShot(0, context, [context, act = std::exchange(act_, nullptr)]() mutable {
            when_no_question_open(context, std::move(act));
        });
    }

    QPointer<QObject> context_;
    std::function<void()> act_;
};

} // namespace

void when_no_question_open(QObject *context, std::function<void()> act)
{
    if (QWidget *question = QApplication::activeModalWidget())
        new AfterQuestion(question, context, std::move(act));
    else
        act();
}

} // namespace musedeck
