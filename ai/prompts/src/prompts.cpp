/*
 * Holds the system instruction, builds the context and refine prompts, and splits answers into an
 * action and content. parse_response and parse_partial_response share one action-line pattern, so
 * a streaming answer is cut at the same place the finished one will be.
 */
#include "prompts/prompts.h"

#include <QRegularExpression>

namespace prompts {
namespace {

// The line that names the action, before the content.
const QRegularExpression &action_line()
{
    // Anchored at the very start, after any whitespace including blank lines, and
    // case-insensitive: "  action: Replace\n" captures "Replace", while "ACTION: replace now" is
    // no action line, since only spaces or tabs may follow the word before the line ends.
    static const QRegularExpression pattern(QStringLiteral("^\\s*ACTION\\s*:\\s*([A-Za-z_]+)[ \\t]*(?:\\r?\\n|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

const QStringView SYSTEM_PROMPT =
    u"You are the writing assistant built into Zub Snippets, a program that keeps reusable text "
    u"snippets (e-mail replies, signatures, sales and support answers) and types them into other "
    u"applications. The user is editing one snippet and talks to you about it.\n"
    u"\n"
    u"How to answer:\n"
    u"- When the user asks you to write, rewrite, shorten, translate, correct or otherwise change the "
    u"snippet, answer with the line \"ACTION: replace\" on its own, followed on the next lines by the "
    u"complete new snippet body and nothing else: no introduction, no explanation, no quotation marks "
    u"and no code fences around it.\n"
    u"- For every other request (a question, advice, a review, ideas), answer in plain text without "
    u"an ACTION line.\n"
    u"- When a request says how to answer, follow it instead.\n"
    u"\n"
    u"How to write snippet bodies:\n"
    u"- Keep the language of the snippet unless the user asks for another one.\n"
    u"- Keep placeholders, names, numbers, links and e-mail addresses exactly as they are.\n"
    u"- Plain text only: no Markdown, no HTML. Separate paragraphs with one empty line.\n"
    u"- Be clear, friendly and concise; never invent facts, prices or promises.";

QString build_context(const QString &editor_text)
{
    // A body of blanks alone counts as empty, so the model gets a plain statement instead of
    // markers around nothing.
    if (editor_text.trimmed().isEmpty())
        return QStringLiteral("The snippet being edited is empty.");
    return QStringLiteral("The snippet being edited has this body, between the lines \"<<<SNIPPET\" and "
                          "\"SNIPPET>>>\":\n<<<SNIPPET\n%1\nSNIPPET>>>")
        .arg(editor_text);
}

ParsedResponse parse_response(const QString &full)
{
    // A body the model wrapped in one code fence anyway.
    static const QRegularExpression fenced(QStringLiteral("^```[^\\n]*\\n(.*)\\n```$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = action_line().match(full);
    // With no action line the whole answer, trimmed, is chat.
    if (!match.hasMatch())
        return {QStringLiteral("chat"), full.trimmed()};
    // The content starts after the action line's newline and is trimmed before the fence test, so
    // a fence must open and close the whole content to be removed.
    QString content = full.mid(match.capturedEnd()).trimmed();
    const QRegularExpressionMatch fence = fenced.match(content);
    // "```text\nHi\n```" gives "Hi"; a fence around only part of the content is kept.
    if (fence.hasMatch())
        content = fence.captured(1).trimmed();
    // Lower-cased, so "REPLACE" equals the "replace" callers compare with.
    return {match.captured(1).toLower(), content};
}

// A partial match means the text could still become an action line, such as "ACT" or "ACTION:
// repl"; nothing is shown until that is settled.
std::optional<ParsedResponse> parse_partial_response(const QString &start)
{
    // A partial match: the text ends where more of it could still make an action line.
    if (start.isEmpty() || action_line().match(start, 0, QRegularExpression::PartialPreferFirstMatch).hasPartialMatch())
        return std::nullopt;
    // Settled text reads as a finished answer would: "ACTION: replace\nDear" gives action
    // "replace" and content "Dear".
    return parse_response(start);
}

QString build_librarian_refine_prompt(const QString &suggestion, const QString &instruction)
{
    // The multi-argument arg fills all three markers in one pass, so a "%1" typed in the
    // suggestion or instruction stays as written.
    return QStringLiteral("Here is your last proposal for the snippet body, between the lines \"<<<PROPOSAL\" "
                          "and \"PROPOSAL>>>\":\n<<<PROPOSAL\n%1\nPROPOSAL>>>\n\n"
                          "Revise that proposal as follows: %2\n\n"
                          "Answer with the complete revised body only: no ACTION line, no introduction, no "
                          "explanation, no code fences. Keep it under %3 characters.")
        .arg(suggestion, instruction, QString::number(LIBRARIAN_MAX_CHARS));
}

} // namespace prompts
