#pragma once
// Quick actions for welcome-card tests: enough rows for the tint cycle, a translation whose prompt
// names the language twice, a tab with one row, a tab that is missing, and Librarian rows.

#include "card/welcome_card.h"

inline prompts::QuickAction quick_action(const QString &emoji, const QString &title, const QString &title_key = {},
                                         const QString &prompt = {}, const QString &needs_input = {})
{
    return {emoji,
            title,
            title_key,
            title + QStringLiteral(" desc"),
            title_key.isEmpty() ? QString() : title_key + "_desc",
            prompt.isEmpty() ? QStringLiteral("Do: ") + title : prompt,
            needs_input};
}

inline musedeck::WelcomeCard::QuickActions card_actions()
{
    return {
        {"general",
         {quick_action("\u2728", "Improve", "qa_improve"),
          quick_action("\U0001F30D", "Translate", "qa_translate",
                       "Translate this snippet into {language}. Answer in {language} only.", "translate"),
          quick_action("\u2702\uFE0F", "Shorter"), quick_action("A", "Fourth"), quick_action("B", "Fifth")}},
        {"sales", {quick_action("\U0001F680", "Persuade")}},
        {"librarian", {quick_action("\U0001F9F9", "Tidy"), quick_action("\U0001F4CF", "Condense")}},
    };
}
