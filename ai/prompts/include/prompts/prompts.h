#pragma once
// What the AI panel and the AI client say to the model, and how an answer is read.

#include "prompts/prompts_export.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringView>

#include <optional>

namespace prompts {

// The system instruction of every request. It asks for the answer form that parse_response reads.
PROMPTS_EXPORT extern const QStringView SYSTEM_PROMPT;

// The part of every prompt that shows the model the snippet body being edited; any text, the empty
// one included.
PROMPTS_EXPORT QString build_context(const QString &editor_text);

// An answer split into what the panel should do with it and the text: action "replace" means that
// content is the new snippet body; any other action ("chat") means content is shown in the chat.
struct ParsedResponse {
    QString action;
    QString content;
};
PROMPTS_EXPORT ParsedResponse parse_response(const QString &full);

// What the start of an answer that is still streaming in reads as so far, the same way; none while
// its first line may still turn out to be the line that names the action.
PROMPTS_EXPORT std::optional<ParsedResponse> parse_partial_response(const QString &start);

// One quick-action row. title_key and desc_key name labels that translate title and desc (empty
// when there is none); needs_input is "translate" for a translation, whose prompt holds
// "{language}", and empty otherwise.
struct QuickAction {
    QString emoji;
    QString title;
    QString title_key;
    QString desc;
    QString desc_key;
    QString prompt;
    QString needs_input;
};

// The rows of each tab of the welcome card, by tab id: "general", "sales", "support", "librarian".
PROMPTS_EXPORT extern const QMap<QString, QList<QuickAction>> QUICK_ACTIONS;

// The longest Librarian result, in code points, that may replace the snippet body.
inline constexpr int LIBRARIAN_MAX_CHARS = 5000;

// The request that revises a Librarian suggestion on screen by the user's instruction.
PROMPTS_EXPORT QString build_librarian_refine_prompt(const QString &suggestion, const QString &instruction);

} // namespace prompts
