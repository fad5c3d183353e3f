/*
 * Builds the quick-action table of the welcome card's tabs from two helpers. row derives each
 * row's label keys from an id and sets the English title and description beside them; librarian
 * appends to every Librarian task the demand for a bare body under LIBRARIAN_MAX_CHARS. The table
 * is a static QMap, built once at start-up, with one list per tab id.
 */
#include "prompts/prompts.h"

namespace prompts {
namespace {

// The Librarian's answer goes straight into its preview as a proposed body, so every Librarian
// prompt asks for the body alone.
QString librarian(const QString &task)
{
    // arg applies to the appended sentence alone, since the call binds before the +, so a "%1" in
    // the task is left as it is: "Condense this snippet." gains "... Keep it under 5000
    // characters."
    return task
        + QStringLiteral(" Answer with the complete new body only: no ACTION line, no introduction, no "
                         "explanation, no code fences. Keep it under %1 characters.")
              .arg(LIBRARIAN_MAX_CHARS);
}

// needs_input defaults to empty, so only a row that passes "translate" asks for a language.
QuickAction row(const char16_t *emoji, const char *id, const char *title, const char *desc, const QString &prompt,
                const char *needs_input = "")
{
    // The id "shorten" gives "ai_qa_shorten", then "ai_qa_shorten_title" and "ai_qa_shorten_desc";
    // the id is read as Latin-1, the title and description as UTF-8, the emoji as UTF-16.
    const QString key = QStringLiteral("ai_qa_") + QLatin1String(id);
    // The braces follow QuickAction's member order: emoji, title, title_key, desc, desc_key,
    // prompt, needs_input; reordering the struct would shuffle these strings without a compile
    // error.
    return {QString::fromUtf16(emoji),     QString::fromUtf8(title),      key + QStringLiteral("_title"),
            QString::fromUtf8(desc),       key + QStringLiteral("_desc"), prompt,
            QString::fromUtf8(needs_input)};
}

} // namespace

// The translate row alone sets needs_input and holds "{language}". Only the librarian rows pass
// through librarian(), so only they ask for the bare body; the other tabs leave the answer form to
// the system instruction.
const QMap<QString, QList<QuickAction>> QUICK_ACTIONS{
    {QStringLiteral("general"),
     {
         row(u"\u2728", "improve", "Improve writing", "Clearer, smoother wording",
             QStringLiteral("Improve the writing of this snippet: make it clearer and smoother, keep its meaning "
                            "and its tone.")),
         row(u"\u2702\ufe0f", "shorten", "Make it shorter", "Same message, fewer words",
             QStringLiteral("Make this snippet shorter without losing anything the reader needs.")),
         row(u"\u2705", "fix", "Fix spelling and grammar", "Corrections only",
             QStringLiteral("Correct the spelling, grammar and punctuation of this snippet. Change nothing else.")),
         row(u"\U0001F30D", "translate", "Translate", "Into another language",
             QStringLiteral("Translate this snippet into {language}. Keep its formatting, names and placeholders."),
             "translate"),
     }},
    {QStringLiteral("sales"),
     {
         row(u"\U0001F4E7", "follow_up", "Follow-up e-mail", "A polite nudge after no answer",
             QStringLiteral("Rewrite this snippet as a short, polite follow-up e-mail to a prospect who has not "
                            "answered yet.")),
         row(u"\U0001F680", "persuasive", "More persuasive", "Lead with the benefits",
             QStringLiteral("Make this snippet more persuasive for a sales conversation: lead with the benefits "
                            "for the customer, stay honest and avoid pressure.")),
         row(u"\U0001F449", "call_to_action", "Add a call to action", "One clear next step",
             QStringLiteral("Add one clear, friendly call to action to the end of this snippet.")),
     }},
    {QStringLiteral("support"),
     {
         row(u"\U0001F91D", "empathy", "More empathetic", "Acknowledge the customer first",
             QStringLiteral("Rewrite this support snippet so that it first acknowledges the customer's problem "
                            "with empathy, then helps.")),
         row(u"\U0001F522", "steps", "Step-by-step", "Turn it into numbered steps",
             QStringLiteral("Rewrite the instructions in this snippet as short numbered steps.")),
         row(u"\U0001F642", "friendlier", "Friendlier tone", "Warm but professional",
             QStringLiteral("Make the tone of this snippet warmer and friendlier while staying professional.")),
     }},
    {QStringLiteral("librarian"),
     {
         row(u"\U0001F9F9", "tidy", "Review and tidy", "Structure, wording and consistency",
             librarian(QStringLiteral("Review this snippet as a careful editor: fix mistakes, tidy its structure "
                                      "and wording, and make names and terms consistent."))),
         row(u"\U0001F4CF", "condense", "Condense", "The essentials in fewer lines",
             librarian(QStringLiteral("Condense this snippet to its essentials, keeping every fact the reader "
                                      "needs."))),
         row(u"\U0001F9ED", "clarify", "Clarify", "Plain words, short sentences",
             librarian(QStringLiteral("Rewrite this snippet in plain words and short sentences so anyone can "
                                      "follow it at first reading."))),
     }},
};

} // namespace prompts
