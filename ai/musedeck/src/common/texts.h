/*
 * Gathers the panel's texts as compile-time constants. Each LabelText pairs a lookup key with its
 * English default, and the window and the Librarian preview pass these to Labels::t to get what
 * they show. The focus tabs and the row tints are fixed four-element arrays. failure() is the only
 * text here built at run time.
 */
#pragma once
// Every label the panel shows, with its English default, and the panel's fixed texts.

#include "common/labels.h"

#include <QStringList>

#include <array>

namespace musedeck::text {

using namespace Qt::StringLiterals;

// The window.
inline constexpr LabelText TITLE{"musedeck_title"_L1, u"AI Assistant"};
// The header's status word: _make_header_html picks this one or STATUS_OFFLINE from whether the
// engine was created.
inline constexpr LabelText STATUS_ONLINE{"ai_status_online"_L1, u"Online"};
inline constexpr LabelText STATUS_OFFLINE{"ai_status_offline"_L1, u"Offline"};
inline constexpr LabelText CLEAR_BTN{"ai_clear_btn"_L1, u"Clear"};
// The window puts a glyph and two spaces before this text on its Send button.
inline constexpr LabelText SEND_BTN{"ai_send_btn"_L1, u"Send"};
inline constexpr LabelText INPUT_PLACEHOLDER{"ai_input_placeholder"_L1, u"Ask me anything\u2026 (Ctrl+Enter to send)"};
inline constexpr LabelText THINKING{"ai_thinking"_L1, u"Thinking\u2026"};
// Handed to every Bubble as it is made, in the window's _add_bubble.
inline constexpr LabelText APPLIED_BADGE{"ai_applied_badge"_L1, u"Applied to editor"};

// The welcome card.
inline constexpr LabelText HEADER{"ai_header"_L1, u"What should AI do with your text?"};
inline constexpr LabelText SUBHEADER{"ai_subheader"_L1, u"Choose a quick action or write your own instruction below."};
inline constexpr LabelText LIBRARIAN_HEADER{"ai_librarian_header"_L1, u"What should AI do with your prompt?"};
inline constexpr LabelText LIBRARIAN_SUBHEADER{"ai_librarian_subheader"_L1,
                                               u"Make your prompt structured, reusable or more reliable."};
inline constexpr LabelText LANG_TITLE{"ai_lang_title"_L1, u"Choose a language:"};
inline constexpr LabelText LIBRARIAN_REFINE_PLACEHOLDER{"ai_librarian_refine_placeholder"_L1,
                                                        u"Refine this suggestion\u2026 (Ctrl+Enter to send)"};

// The Librarian preview and its review flow.
inline constexpr LabelText LIBRARIAN_SUGGESTION{"ai_librarian_suggestion"_L1, u"AI Librarian suggestion"};
inline constexpr LabelText LIBRARIAN_CANCEL{"ai_librarian_cancel"_L1, u"Cancel"};
inline constexpr LabelText LIBRARIAN_REPLACE{"ai_librarian_replace"_L1, u"Replace body"};
// Shown in the preview body by show_idle; it names the Replace button by that button's English
// default.
inline constexpr LabelText LIBRARIAN_IDLE_HINT{
    "ai_librarian_idle_hint"_L1,
    u"Choose an action above, or enter your own instruction below, to generate a Librarian suggestion. Your "
    u"snippet will not change until you select \u201cReplace body\u201d."};
// The default text of show_loading, used only when it is given an empty message.
inline constexpr LabelText LIBRARIAN_LOADING{"ai_librarian_loading"_L1, u"Librarian is reviewing your prompt\u2026"};
// Shown by show_result under the title, only while the suggestion's code-point count exceeds
// prompts::LIBRARIAN_MAX_CHARS.
inline constexpr LabelText LIBRARIAN_OVER_LIMIT{
    "ai_librarian_over_limit"_L1,
    u"The AI result exceeds the 5000 characters limit. Shorten the result before applying it."};
inline constexpr LabelText LIBRARIAN_APPLIED{"ai_librarian_applied"_L1, u"Prompt applied to snippet body."};
inline constexpr LabelText LIBRARIAN_REFINING{"ai_librarian_refining"_L1,
                                              u"AI Librarian is refining your suggestion\u2026"};
inline constexpr LabelText LIBRARIAN_UNAVAILABLE{"ai_librarian_unavailable"_L1,
                                                 u"The AI assistant isn't available right now."};
inline constexpr LabelText LIBRARIAN_EMPTY_BODY{"ai_librarian_empty_body"_L1,
                                                u"Add some text to the snippet before using Librarian."};
inline constexpr LabelText LIBRARIAN_SNIPPET_CHANGED{
    "ai_librarian_snippet_changed"_L1,
    u"The snippet under review was changed or deleted outside Zub Snippets, so its suggestion was dropped and "
    u"no snippet was changed. Choose an action again to review the snippet open now."};

// A failure as a bubble or the Librarian preview shows it: a cross mark, then its text.
inline QString failure(const QString &message)
{
    // The two spaces set the mark off from the message. show_error puts the result in the preview
    // body and show_refine_error in its banner.
    return QStringLiteral("\u274C  ") + message;
}

// The focus tabs of the welcome card, in display order.
struct FocusTab {
    QLatin1StringView id;
    QStringView emoji;
    LabelText label;
};
// One id serves two uses: it is the Librarian entry's id below, and the window compares the card's
// active tab with it to hide or show the chat bubbles.
inline constexpr QLatin1StringView LIBRARIAN_TAB = "librarian"_L1;
// Four entries, each an id, a glyph and a label.
inline constexpr std::array<FocusTab, 4> FOCUS_TABS{{
    {"general"_L1, u"\U0001F9ED", {"ai_tab_general"_L1, u"General"}},
    {"sales"_L1, u"\U0001F3AF", {"ai_tab_sales"_L1, u"Sales"}},
    {"support"_L1, u"\U0001F3A7", {"ai_tab_support"_L1, u"Support"}},
    {LIBRARIAN_TAB, u"\U0001F4DA", {"ai_tab_librarian"_L1, u"Librarian"}},
}};

// The tints of a tab's action rows, by position.
inline constexpr std::array<QLatin1StringView, 4> TINTS{"purple"_L1, "pink"_L1, "blue"_L1, "green"_L1};

} // namespace musedeck::text
