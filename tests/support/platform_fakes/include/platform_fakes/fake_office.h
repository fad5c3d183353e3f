#pragma once
// A fake Word for tests: one document held as UTF-16 text with per-character formatting, in
// which writing a range's Text really edits the text, behind the object model the insertion
// uses (Application, Window, Selection, Document, Range, Font, ParagraphFormat, Paragraphs,
// ListFormat, Styles, Hyperlinks, InlineShapes, Options, FontNames). Every access is recorded by
// the shared Recorder; the document's own members are logged without a prefix
// ("Range(3,8).Font.Bold=true"), the others under "Word", "Window" and "Selection".
//
// Conventions of the fake: positions count UTF-16 units; a range outside the document, a size
// outside 1..1638 and a value of the wrong kind are refused; inserted text takes the formatting
// of the character before it; a horizontal line is one U+FFFC character. The one document story
// is the main text; the selection's StoryType says which story the cursor is in (1, the main text).

#include <platform_fakes/fake_automation.h>

#include <map>
#include <memory>
#include <vector>

namespace platform::fake {

struct CharFormat {
    bool bold = false;
    bool italic = false;
    std::int64_t underline = 0;
    Text name = u"Calibri";
    double size = 11.0;
    Text href;  // the address of the hyperlink the character belongs to
    friend bool operator==(const CharFormat &, const CharFormat &) = default;
};

// Paragraph settings, kept on the paragraph mark: SpaceBefore, SpaceAfter, SpaceBeforeAuto,
// SpaceAfterAuto, LineSpacingRule, LineSpacing, LeftIndent, RightIndent, FirstLineIndent,
// Alignment, and "List" ("bullet" or "number") once a list format was applied.
using ParagraphProps = std::map<Text, Value>;

class FakeWord {
public:
    // A running Word whose one document holds text (a final "\r" is added when missing), with
    // the cursor at the given position.
    explicit FakeWord(std::shared_ptr<Recorder> recorder, Text text = Text(), std::int64_t cursor = 0);

    Object application() const;
    Object window() const;
    Object document() const;
    std::shared_ptr<FakeObject> selection_fake() const;
    std::shared_ptr<FakeObject> options_fake() const;

    // Registers the application as the running "Word.Application" and, when body_window is
    // not 0, the Word window behind that document control.
    void install(FakeAutomation &automation, WindowHandle body_window = 0) const;

    const Text &text() const;
    CharFormat format_at(std::size_t index) const;
    // The settings of the paragraph that holds index.
    ParagraphProps paragraph_at(std::size_t index) const;
    // The names of the styles added and not deleted.
    std::vector<Text> added_styles() const;
    // The font names Word offers.
    void set_font_names(std::vector<Text> names);

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace platform::fake
