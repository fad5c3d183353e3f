/*
 * Models one Word document in a shared State of UTF-16 text, one CharFormat and one ParagraphProps
 * per unit (read only at paragraph marks), added style names, offered font names and a cursor.
 * build() hangs handlers on the long-lived Word, Window, Selection, document and Options fakes;
 * ranges, fonts, paragraph formats, paragraphs and collections are made afresh on each read. A
 * range and the Font, ParagraphFormat, ListFormat and Paragraphs read from it share one Span, so a
 * new end set by writing Text is seen by all of them. Every edit goes through replace(), which
 * keeps text, chars and paragraphs the same length.
 */
#include <platform_fakes/fake_office.h>

#include <algorithm>

namespace platform::fake {

namespace {

// The ten settings a ParagraphFormat exposes, and the only ones copied from an assigned bag;
// "List" is not among them.
const Text kParagraphSettings[] = {u"SpaceBefore",     u"SpaceAfter",   u"SpaceBeforeAuto",
                                   u"SpaceAfterAuto",  u"LineSpacingRule", u"LineSpacing",
                                   u"LeftIndent",      u"RightIndent",  u"FirstLineIndent",
                                   u"Alignment"};

// Each paragraph of a new document starts with these, and so does each added style's
// ParagraphFormat.
ParagraphProps normal_paragraph()
{
    return {{u"SpaceBefore", 0.0},     {u"SpaceAfter", 8.0},   {u"SpaceBeforeAuto", false},
            {u"SpaceAfterAuto", false}, {u"LineSpacingRule", 5}, {u"LineSpacing", 12.95},
            {u"LeftIndent", 0.0},      {u"RightIndent", 0.0},  {u"FirstLineIndent", 0.0},
            {u"Alignment", 0}};
}

bool is_paragraph_setting(TextView name)
{
    return std::find(std::begin(kParagraphSettings), std::end(kParagraphSettings), name)
           != std::end(kParagraphSettings);
}

[[noreturn]] void out_of_range()
{
    throw AutomationError("Value out of range", static_cast<std::int32_t>(0x800A1200));
}

// A range's bounds, shared by the range and everything read from it; writing Text moves end.
struct Span {
    std::int64_t start;
    std::int64_t end;
};

std::string span_label(const char *what, std::int64_t s, std::int64_t e)
{
    return std::string(what) + "(" + std::to_string(s) + "," + std::to_string(e) + ")";
}

} // namespace

struct FakeWord::State : std::enable_shared_from_this<FakeWord::State> {
    std::shared_ptr<Recorder> recorder;
    Text text;
    std::vector<CharFormat> chars;
    std::vector<ParagraphProps> paragraphs;  // meaningful on paragraph marks only
    std::vector<Text> styles;
    std::vector<Text> font_names{u"Arial", u"Calibri", u"Times New Roman"};
    std::int64_t cursor = 0;
    std::shared_ptr<FakeObject> app, window, selection, doc, options;

    std::int64_t length() const { return static_cast<std::int64_t>(text.size()); }

    // Accepts 0 <= s <= e <= length: in a 6-unit text (6,6) passes, while (2,7) and (3,2) are
    // refused.
    void check(std::int64_t s, std::int64_t e) const
    {
        if (s < 0 || e < s || e > length())
            out_of_range();
    }

    // The paragraph mark that ends the paragraph holding pos.
    std::int64_t mark_of(std::int64_t pos) const
    {
        // Scans forward from pos, clamped at 0; in "ab\rcd\r" positions 0 to 2 give 2 and 3 to 5
        // give 5. A position at or past the end falls back to the last unit, so mark_of(6) is 5
        // too, and an empty text gives -1.
        for (std::int64_t i = std::max<std::int64_t>(pos, 0); i < length(); ++i) {
            if (text[i] == u'\r')
                return i;
        }
        return length() - 1;
    }

    std::int64_t paragraph_start(std::int64_t mark) const
    {
        // Scans back from just before the mark, so in "ab\rcd\r" mark 5 gives 3 and mark 2 gives
        // 0.
        for (std::int64_t i = mark - 1; i >= 0; --i) {
            if (text[i] == u'\r')
                return i + 1;
        }
        return 0;
    }

    // The marks of every paragraph the range s..e touches.
    std::vector<std::int64_t> marks_in(std::int64_t s, std::int64_t e) const
    {
        std::vector<std::int64_t> marks;
        // The last paragraph comes from e - 1 so a range ending just after a mark does not reach
        // the next paragraph: in "ab\rcd\r" (0,3) gives [2] and (1,4) gives [2,5]; an empty range
        // such as (4,4) gives the paragraph holding it, [5].
        const std::int64_t last = mark_of(std::max(s, e - 1));
        for (std::int64_t m = mark_of(s); m <= last && m >= 0; m = mark_of(m + 1)) {
            marks.push_back(m);
            // mark_of past the end returns the last mark again, so without this stop the final
            // mark would repeat without end.
            if (m + 1 >= length())
                break;
        }
        return marks;
    }

    void replace(std::int64_t s, std::int64_t e, const Text &with)
    {
        check(s, e);
        // Inserted text takes the format of the unit before s, or of the unit at s when s is 0,
        // but never its hyperlink; in "ab\r" replacing (1,1) with "xy" gives both new units the
        // format of a.
        CharFormat format;
        if (s > 0)
            format = chars[s - 1];
        else if (s < length())
            format = chars[s];
        format.href.clear();
        // Taken before the edit: new units get the settings of the mark ending e's paragraph, so
        // inserted "\r" units become marks that copy them. Erasing and inserting the same counts
        // in all three vectors keeps them aligned.
        const ParagraphProps split = paragraphs[mark_of(e)];
        text.replace(s, e - s, with);
        chars.erase(chars.begin() + s, chars.begin() + e);
        chars.insert(chars.begin() + s, with.size(), format);
        paragraphs.erase(paragraphs.begin() + s, paragraphs.begin() + e);
        paragraphs.insert(paragraphs.begin() + s, with.size(), split);
    }

    std::shared_ptr<FakeObject> make_range(const std::string &label, std::shared_ptr<Span> span);
    std::shared_ptr<FakeObject> make_font(const std::string &label, std::shared_ptr<Span> span);
    std::shared_ptr<FakeObject> make_paragraph_format(const std::string &label, std::shared_ptr<Span> span);
    std::shared_ptr<FakeObject> make_settings_bag(const std::string &label, ParagraphProps props);
    std::shared_ptr<FakeObject> make_paragraph(std::int64_t pos);
    std::shared_ptr<Span> span_of(const Value &range) const;
    std::shared_ptr<FakeObject> make_style(const Text &name);
    void build();
};

namespace {

// Every closure holds the state weakly: the state owns the long-lived objects.
template <typename S, typename F>
auto with_state(std::weak_ptr<S> weak, F f)
{
    // The state is looked up at each call: once it is gone, any member a test still holds fails
    // with an automation error instead of reaching freed state.
    return [weak, f](auto &&...args) {
        auto state = weak.lock();
        if (!state)
            throw AutomationError("Word has gone away", static_cast<std::int32_t>(0x800706BA));
        return f(*state, std::forward<decltype(args)>(args)...);
    };
}

} // namespace

std::shared_ptr<Span> FakeWord::State::span_of(const Value &range) const
{
    auto fake = fake_of(range.as_object());
    // In this document only make_range sets a payload; an object without one, or an object that is
    // not a fake, is refused as a type mismatch.
    auto span = fake ? std::static_pointer_cast<Span>(fake->payload) : nullptr;
    if (!span)
        throw AutomationError("Type mismatch: a range was expected", static_cast<std::int32_t>(0x80020005));
    return span;
}

std::shared_ptr<FakeObject> FakeWord::State::make_font(const std::string &label, std::shared_ptr<Span> span)
{
    auto font = FakeObject::make(recorder, label);
    std::weak_ptr<State> weak = weak_from_this();
    // A property that differs across the range reads as Word's "undefined".
    auto getter = [&](auto read, Value mixed) {
        return with_state(weak, [span, read, mixed](State &st, FakeObject::Args) -> Value {
            st.check(span->start, span->end);
            // A collapsed range reads the unit at its start, clamped to the last unit, so a cursor
            // at the end of a 6-unit text reads unit 5.
            if (span->start == span->end)
                return read(st.chars[std::min(span->start, st.length() - 1)]);
            // Any unit unlike the first makes the whole read the mixed value: 9999999 for Bold,
            // Italic and Underline, 9999999.0 for Size and an empty name for Name.
            Value first = read(st.chars[span->start]);
            for (std::int64_t i = span->start + 1; i < span->end; ++i) {
                if (!(read(st.chars[i]) == first))
                    return mixed;
            }
            return first;
        });
    };
    auto setter = [&](auto write) {
        return with_state(weak, [span, write](State &st, const Value &v) {
            st.check(span->start, span->end);
            // Writes every unit of the range; a collapsed range changes nothing.
            for (std::int64_t i = span->start; i < span->end; ++i)
                write(st.chars[i], v);
        });
    };
    font->on_get(u"Bold", getter([](const CharFormat &c) { return Value(c.bold); }, Value(9999999)));
    font->on_put(u"Bold", setter([](CharFormat &c, const Value &v) { c.bold = v.as_bool(); }));
    font->on_get(u"Italic", getter([](const CharFormat &c) { return Value(c.italic); }, Value(9999999)));
    font->on_put(u"Italic", setter([](CharFormat &c, const Value &v) { c.italic = v.as_bool(); }));
    font->on_get(u"Underline", getter([](const CharFormat &c) { return Value(c.underline); }, Value(9999999)));
    font->on_put(u"Underline", setter([](CharFormat &c, const Value &v) { c.underline = v.as_int(); }));
    font->on_get(u"Name", getter([](const CharFormat &c) { return Value(c.name); }, Value(Text())));
    font->on_put(u"Name", setter([](CharFormat &c, const Value &v) { c.name = v.as_string(); }));
    font->on_get(u"Size", getter([](const CharFormat &c) { return Value(c.size); }, Value(9999999.0)));
    font->on_put(u"Size", setter([](CharFormat &c, const Value &v) {
        const double size = v.as_real();
        // The negated test also refuses NaN; 0.5 and 1638.5 are refused, 1 and 1638 accepted.
        if (!(size >= 1 && size <= 1638))
            out_of_range();
        c.size = size;
    }));
    return font;
}

std::shared_ptr<FakeObject> FakeWord::State::make_settings_bag(const std::string &label, ParagraphProps props)
{
    // A detached bag: its values are copies, so changing them touches no paragraph until the bag
    // is assigned to a range's ParagraphFormat.
    auto bag = FakeObject::make(recorder, label);
    for (auto &[name, value] : props)
        bag->set(name, value);
    std::weak_ptr<FakeObject> weak_bag = bag;
    // The copy is a plain object holding the same values, labelled with ".Duplicate" added, and
    // has no Duplicate of its own.
    bag->on_get(u"Duplicate", [weak_bag](FakeObject::Args) {
        auto self = weak_bag.lock();
        ParagraphProps copy(self->values().begin(), self->values().end());
        auto dup = self->make_child(self->label() + ".Duplicate");
        for (auto &[name, value] : copy)
            dup->set(name, value);
        return Value(dup->object());
    });
    return bag;
}

std::shared_ptr<FakeObject> FakeWord::State::make_paragraph_format(const std::string &label,
                                                                   std::shared_ptr<Span> span)
{
    auto format = FakeObject::make(recorder, label);
    std::weak_ptr<State> weak = weak_from_this();
    for (const Text &name : kParagraphSettings) {
        format->on_get(name, with_state(weak, [span, name](State &st, FakeObject::Args) {
            st.check(span->start, span->end);
            // Reads only the paragraph holding the start, even when the range spans several.
            return st.paragraphs[st.mark_of(span->start)].at(name);
        }));
        format->on_put(name, with_state(weak, [span, name](State &st, const Value &v) {
            st.check(span->start, span->end);
            if (v.kind() != Value::Kind::Boolean)
                (void)v.as_real();  // numbers only, booleans for the automatic spacing
            // Writes every paragraph the range touches, including the one holding a collapsed
            // range.
            for (std::int64_t m : st.marks_in(span->start, span->end))
                st.paragraphs[m][name] = v;
        }));
    }
    return format;
}

std::shared_ptr<FakeObject> FakeWord::State::make_paragraph(std::int64_t pos)
{
    const std::int64_t mark = mark_of(pos);
    const std::int64_t first = paragraph_start(mark);
    // The span includes the paragraph mark: in "ab\rcd\r" position 4 gives Paragraph(3,6).
    auto span = std::make_shared<Span>(Span{first, mark + 1});
    auto paragraph = make_paragraph_format(span_label("Paragraph", first, mark + 1), span);
    std::weak_ptr<State> weak = weak_from_this();
    // The Range shares the paragraph's span, so writing Text through it resizes the paragraph
    // object as well.
    paragraph->on_get(u"Range", with_state(weak, [span](State &st, FakeObject::Args) {
        return Value(st.make_range(span_label("Range", span->start, span->end), span)->object());
    }));
    return paragraph;
}

std::shared_ptr<FakeObject> FakeWord::State::make_range(const std::string &label, std::shared_ptr<Span> span)
{
    auto range = FakeObject::make(recorder, label);
    range->payload = span;
    std::weak_ptr<State> weak = weak_from_this();
    // Start and End read the span without the state, so they still answer after the state has
    // gone.
    range->on_get(u"Start", [span](FakeObject::Args) { return Value(span->start); });
    range->on_get(u"End", [span](FakeObject::Args) { return Value(span->end); });
    range->on_get(u"Text", with_state(weak, [span](State &st, FakeObject::Args) {
        st.check(span->start, span->end);
        return Value(st.text.substr(span->start, span->end - span->start));
    }));
    // replace checks the span against the current length first; the end then covers exactly the
    // new text, so Range(3,5) given "xyz" becomes 3..6. Ranges made earlier keep their own spans
    // and do not shift.
    range->on_put(u"Text", with_state(weak, [span](State &st, const Value &v) {
        const Text &with = v.as_string();
        st.replace(span->start, span->end, with);
        span->end = span->start + static_cast<std::int64_t>(with.size());
    }));
    // A new Font per read, sharing this range's span, so it follows later Text writes on the
    // range.
    range->on_get(u"Font", with_state(weak, [span, label](State &st, FakeObject::Args) {
        return Value(st.make_font(label + ".Font", span)->object());
    }));
    range->on_get(u"ParagraphFormat", with_state(weak, [span, label](State &st, FakeObject::Args) {
        return Value(st.make_paragraph_format(label + ".ParagraphFormat", span)->object());
    }));
    range->on_put(u"ParagraphFormat", with_state(weak, [span](State &st, const Value &v) {
        auto bag = fake_of(v.as_object());
        if (!bag)
            throw AutomationError("Type mismatch", static_cast<std::int32_t>(0x80020005));
        st.check(span->start, span->end);
        // Copies only the ten paragraph settings from the bag to each touched paragraph; any other
        // value the bag holds is ignored.
        for (std::int64_t m : st.marks_in(span->start, span->end)) {
            for (const auto &[name, value] : bag->values()) {
                if (is_paragraph_setting(name))
                    st.paragraphs[m][name] = value;
            }
        }
    }));
    // Both methods set "List" on each touched paragraph, a later call replacing the earlier kind.
    range->on_get(u"ListFormat", with_state(weak, [span, label](State &st, FakeObject::Args) {
        auto list = FakeObject::make(st.recorder, label + ".ListFormat");
        std::weak_ptr<State> weak_state = st.weak_from_this();
        auto apply = [&](const char16_t *kind) {
            return with_state(weak_state, [span, kind](State &s, FakeObject::Args) {
                s.check(span->start, span->end);
                for (std::int64_t m : s.marks_in(span->start, span->end))
                    s.paragraphs[m][u"List"] = Value(kind);
                return Value();
            });
        };
        list->on_call(u"ApplyBulletDefault", apply(u"bullet"));
        list->on_call(u"ApplyNumberDefault", apply(u"number"));
        return Value(list->object());
    }));
    range->on_get(u"Paragraphs", with_state(weak, [span, label](State &st, FakeObject::Args) {
        auto paragraphs = FakeObject::make(st.recorder, label + ".Paragraphs");
        paragraphs->on_item(with_state(st.weak_from_this(), [span](State &s, FakeObject::Args args) {
            s.check(span->start, span->end);
            // The paragraphs are worked out at each item read and numbered from 1: for Range(1,4)
            // of "ab\rcd\r" item 2 is Paragraph(3,6), and 0 or 3 is refused.
            const auto marks = s.marks_in(span->start, span->end);
            const std::int64_t i = args.size() == 1 ? args[0].as_int() : 0;
            if (i < 1 || i > static_cast<std::int64_t>(marks.size()))
                throw AutomationError("The requested member of the collection does not exist.",
                                      static_cast<std::int32_t>(0x800A1745));
            return Value(s.make_paragraph(marks[i - 1])->object());
        }));
        return Value(paragraphs->object());
    }));
    return range;
}

std::shared_ptr<FakeObject> FakeWord::State::make_style(const Text &name)
{
    // A style's settings live in their own bag and never reach document paragraphs.
    auto style = FakeObject::make(recorder, "Style(" + to_utf8(name) + ")");
    style->set(u"NoSpaceBetweenParagraphsOfSameStyle", true);
    style->set(u"ParagraphFormat",
               make_settings_bag("Style(" + to_utf8(name) + ").ParagraphFormat", normal_paragraph())->object());
    // Delete removes the name from the added styles, so the same name may be added again.
    style->on_call(u"Delete", with_state(weak_from_this(), [name](State &st, FakeObject::Args) {
        std::erase(st.styles, name);
        return Value();
    }));
    return style;
}

void FakeWord::State::build()
{
    std::weak_ptr<State> weak = weak_from_this();
    app = FakeObject::make(recorder, "Word");
    window = FakeObject::make(recorder, "Window");
    selection = FakeObject::make(recorder, "Selection");
    // The empty label makes the document's members log without a prefix, as in Range(3,8).
    doc = FakeObject::make(recorder, "");
    options = FakeObject::make(recorder, "Word.Options");
    options->set(u"AutoFormatAsYouTypeApplyBulletedLists", true);
    options->set(u"AutoFormatAsYouTypeApplyNumberedLists", true);
    selection->set(u"StoryType", 1); // the document's main text; a test may move it elsewhere

    // Objects that live as long as Word are handed out through weak references, so that the
    // state, which owns them, is not kept alive by them in turn.
    auto object_of = [weak](std::shared_ptr<FakeObject> State::*member) {
        return with_state(weak, [member](State &st, FakeObject::Args) { return Value((st.*member)->object()); });
    };
    app->on_get(u"Selection", object_of(&State::selection));
    app->on_get(u"ActiveDocument", object_of(&State::doc));
    app->on_get(u"Options", object_of(&State::options));
    app->on_get(u"FontNames", with_state(weak, [](State &st, FakeObject::Args) {
        auto names = FakeObject::make(st.recorder, "Word.FontNames");
        names->on_get(u"Count", with_state(st.weak_from_this(), [](State &s, FakeObject::Args) {
            return Value(static_cast<std::int64_t>(s.font_names.size()));
        }));
        names->on_item(with_state(st.weak_from_this(), [](State &s, FakeObject::Args args) {
            const std::int64_t i = args.size() == 1 ? args[0].as_int() : 0;
            if (i < 1 || i > static_cast<std::int64_t>(s.font_names.size()))
                throw AutomationError("The requested member of the collection does not exist.");
            return Value(s.font_names[i - 1]);
        }));
        return Value(names->object());
    }));
    window->on_get(u"Application", object_of(&State::app));
    window->on_get(u"Selection", object_of(&State::selection));
    window->on_get(u"Document", object_of(&State::doc));

    // Start and End both give the cursor, so the selection is always collapsed; writing Text
    // through Selection.Range edits the document but leaves the cursor where it was.
    selection->on_get(u"Start", with_state(weak, [](State &st, FakeObject::Args) { return Value(st.cursor); }));
    selection->on_get(u"End", with_state(weak, [](State &st, FakeObject::Args) { return Value(st.cursor); }));
    selection->on_get(u"Range", with_state(weak, [](State &st, FakeObject::Args) {
        return Value(st.make_range("Selection.Range", std::make_shared<Span>(Span{st.cursor, st.cursor}))->object());
    }));

    // Exactly two integer arguments, checked against the current length before a range is made.
    doc->on_call(u"Range", with_state(weak, [](State &st, FakeObject::Args args) {
        if (args.size() != 2)
            throw AutomationError("Range needs a start and an end");
        const std::int64_t s = args[0].as_int(), e = args[1].as_int();
        st.check(s, e);
        return Value(st.make_range(span_label("Range", s, e), std::make_shared<Span>(Span{s, e}))->object());
    }));
    // A collection read from the document, fresh each time, with the one method used on it.
    auto collection = [&](const char16_t *property, const char *label, const char16_t *method, auto body) {
        // A new collection object per read, carrying only the one method.
        doc->on_get(property, with_state(weak, [=](State &st, FakeObject::Args) {
            auto object = FakeObject::make(st.recorder, label);
            object->on_call(method, with_state(st.weak_from_this(), body));
            return Value(object->object());
        }));
    };
    collection(u"Styles", "Styles", u"Add", [](State &s, FakeObject::Args args) {
        // Only the type argument 1 is accepted, and a name already added and not deleted is
        // refused.
        if (args.size() != 2 || args[1].as_int() != 1)
            throw AutomationError("only paragraph styles are made here");
        const Text &name = args[0].as_string();
        if (std::find(s.styles.begin(), s.styles.end(), name) != s.styles.end())
            throw AutomationError("That style name already exists.");
        s.styles.push_back(name);
        return Value(s.make_style(name)->object());
    });
    collection(u"Hyperlinks", "Hyperlinks", u"Add", [](State &s, FakeObject::Args args) {
        if (args.size() != 2)
            throw AutomationError("Add needs an anchor and an address");
        auto span = s.span_of(args[0]);
        const Text &address = args[1].as_string();
        s.check(span->start, span->end);
        // Each unit of the anchor takes the address, replacing any earlier one; a collapsed anchor
        // links nothing.
        for (std::int64_t i = span->start; i < span->end; ++i)
            s.chars[i].href = address;
        return Value();
    });
    collection(u"InlineShapes", "InlineShapes", u"AddHorizontalLineStandard", [](State &s, FakeObject::Args args) {
        if (args.size() != 1)
            throw AutomationError("AddHorizontalLineStandard needs a range");
        auto span = s.span_of(args[0]);
        // Inserts one U+FFFC at the anchor's start, ahead of its text; the anchor's own span is
        // not moved, and the new unit takes the format of the unit before it.
        s.replace(span->start, span->start, Text(1, u'\uFFFC'));
        return Value();
    });
}

FakeWord::FakeWord(std::shared_ptr<Recorder> recorder, Text text, std::int64_t cursor)
    : state_(std::make_shared<State>())
{
    // The final mark guarantees at least one paragraph: "" becomes "\r" and "ab" becomes "ab\r".
    // The cursor is stored as given, unchecked.
    if (text.empty() || text.back() != u'\r')
        text += u'\r';
    state_->recorder = std::move(recorder);
    state_->text = text;
    state_->chars.assign(text.size(), CharFormat{});
    state_->paragraphs.assign(text.size(), normal_paragraph());
    state_->cursor = cursor;
    // Runs only once the state is owned by a shared_ptr, because every handler takes
    // weak_from_this().
    state_->build();
}

Object FakeWord::application() const { return state_->app->object(); }
Object FakeWord::window() const { return state_->window->object(); }
Object FakeWord::document() const { return state_->doc->object(); }
std::shared_ptr<FakeObject> FakeWord::selection_fake() const { return state_->selection; }
std::shared_ptr<FakeObject> FakeWord::options_fake() const { return state_->options; }

void FakeWord::install(FakeAutomation &automation, WindowHandle body_window) const
{
    automation.set_running(u"Word.Application", application());
    // A window handle of 0 registers no window.
    if (body_window)
        automation.set_window(body_window, window());
}

const Text &FakeWord::text() const { return state_->text; }

CharFormat FakeWord::format_at(std::size_t index) const { return state_->chars.at(index); }

ParagraphProps FakeWord::paragraph_at(std::size_t index) const
{
    // Any index maps to its paragraph mark, so every unit of a paragraph reports the same
    // settings.
    return state_->paragraphs.at(state_->mark_of(static_cast<std::int64_t>(index)));
}

std::vector<Text> FakeWord::added_styles() const { return state_->styles; }

// FontNames reads this list at each Count and item access, so a change shows even through a
// collection fetched earlier.
void FakeWord::set_font_names(std::vector<Text> names) { state_->font_names = std::move(names); }

} // namespace platform::fake
