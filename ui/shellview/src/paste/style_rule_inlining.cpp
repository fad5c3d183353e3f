#include "paste/style_rule_inlining.h"

#include "common/html_scan.h"
#include "paste/html_tables.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace shellview {

using namespace detail;

namespace {

// Qt weighs a rule by its position plus 256 times its specificity: below 256 rules the order is
// by specificity, then by position.
constexpr int MAX_RULES = 256;

// Elements whose rules Qt applies otherwise than to other elements, or not at all.
bool is_document_element(const QString &name)
{
    static const QStringList names{QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("body"),
                                   QStringLiteral("style"), QStringLiteral("title"), QStringLiteral("meta"),
                                   QStringLiteral("link"),  QStringLiteral("script")};
    return names.contains(name);
}

struct SimpleSelector {
    QString tag; // lower case; empty for any
    QStringList classes;
    int specificity = 0;
};

struct Rule {
    qsizetype begin = 0; // the rule's text in the HTML, selectors to "}"
    qsizetype end = 0;
    QString body;
    QList<SimpleSelector> simple;
    bool kept = false; // stays in the block: a selector of another form, or it matches a kept element
};

// The elements after the block with the same name and class attribute.
struct ElementGroup {
    QString name;
    QStringList classes;
    bool reserved = false;              // an element the block's kept rules may match
    QList<std::pair<int, int>> matches; // (highest specificity, rule index) of each matching rule
    QString inlined_style;              // the attribute text written into each element
};

std::optional<SimpleSelector> simple_selector(const QString &selector)
{
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral(R"(([A-Za-z][A-Za-z0-9]*)?((?:\.[A-Za-z_-][\w-]*)*))")));
    const QRegularExpressionMatch m = form.match(selector);
    if (selector.isEmpty() || !m.hasMatch())
        return std::nullopt;
    SimpleSelector simple;
    simple.tag = m.captured(1).toLower();
    simple.classes = m.captured(2).split(u'.', Qt::SkipEmptyParts);
    simple.specificity = (simple.tag.isEmpty() ? 0 : 1) + 0x10 * int(simple.classes.size());
    return simple;
}

// The tag name a selector of another form ends with ("a" of "a:link", "p" of "div p"), or none.
QString last_tag_name(const QString &selector)
{
    static const QRegularExpression last_compound(QStringLiteral(R"(([A-Za-z][A-Za-z0-9]*)[^\s>+~]*$)"));
    const qsizetype cut = selector.lastIndexOf(QRegularExpression(QStringLiteral(R"([\s>+~])")));
    const QRegularExpressionMatch m = last_compound.match(selector, cut + 1, QRegularExpression::NormalMatch,
                                                          QRegularExpression::AnchorAtOffsetMatchOption);
    return m.hasMatch() ? m.captured(1).toLower() : QString();
}

class Inliner {
public:
    explicit Inliner(const QString &html) : html_(html) {}

    QString run()
    {
        if (!read_block() || !read_elements())
            return html_;
        keep_rules_of_reserved_elements();
        if (std::all_of(rules_.begin(), rules_.end(), [](const Rule &r) { return r.kept; }))
            return html_;
        return rewritten();
    }

private:
    bool read_block()
    {
        TagScanner styles(html_, names_in({"style"}), false);
        int blocks = 0;
        bool readable = true;
        for_each_element(html_, styles, QStringLiteral("</style>"),
                         [&](const Tag &, QStringView content, qsizetype after) {
                             if (++blocks == 1) {
                                 block_end_ = after;
                                 readable = read_rules(content);
                             }
                         });
        return blocks == 1 && readable && !rules_.isEmpty();
    }

    bool read_rules(QStringView css)
    {
        bool readable = true;
        for_each_css_rule(css, [&](QStringView selector_text, QStringView body) {
            const QString selectors = trimmed_ws(without_css_comments(selector_text.toString()));
            if (selectors.contains(u'@')) {
                // Rules of @page, @font-face and Word's @list select no element; @media and
                // @import bring rules of their own.
                static const QRegularExpression inert(QStringLiteral(R"(^@(page|font-face|list)\b)"),
                                                      QRegularExpression::CaseInsensitiveOption);
                readable = readable && inert.match(selectors).hasMatch();
                return;
            }
            Rule rule;
            rule.begin = selector_text.data() - html_.data();
            rule.end = body.data() + body.size() + 1 - html_.data();
            rule.body = trimmed_ws(body);
            while (rule.body.endsWith(u';'))
                rule.body = trimmed_ws(rule.body.chopped(1));
            if (rule.body.contains(QStringLiteral("!important"), Qt::CaseInsensitive) || rule.body.contains(u'<')
                || rule.body.contains(u'>') || (rule.body.contains(u'"') && rule.body.contains(u'\''))) {
                readable = false;
                return;
            }
            for (const QStringView part : QStringView(selectors).split(u',')) {
                const QString selector = trimmed_ws(part);
                std::optional<SimpleSelector> simple = simple_selector(selector);
                if (simple && !is_document_element(simple->tag)) {
                    rule.simple << *simple;
                    continue;
                }
                const QString tag = simple ? simple->tag : last_tag_name(selector);
                if (tag.isEmpty())
                    readable = false; // it may match any element
                reserved_names_ << tag;
                rule.kept = true;
            }
            rules_ << rule;
        });
        return readable && rules_.size() < MAX_RULES;
    }

    // Every start tag after the block, as Qt's parser sees one: "<", a letter, the name up to white
    // space, "/" or ">", the attributes up to ">". Word repeats a few tags many times over: each
    // distinct tag text is looked at once.
    bool read_elements()
    {
        const QStringView view(html_);
        QHash<QStringView, int> group_of_text; // by the tag's text after "<"
        QHash<QString, int> group_of;          // by lower-case name and class attribute
        qsizetype pos = block_end_;
        for (qsizetype lt = view.indexOf(u'<', pos); lt >= 0 && lt + 1 < view.size(); lt = view.indexOf(u'<', pos)) {
            pos = lt + 1;
            if (!view.at(pos).isLetter())
                continue;
            qsizetype name_end = pos;
            while (name_end < view.size() && view.at(name_end) != u'>' && view.at(name_end) != u'/'
                   && !view.at(name_end).isSpace())
                ++name_end;
            const qsizetype gt = view.indexOf(u'>', name_end);
            if (gt < 0)
                break;
            const QStringView text = view.sliced(pos, gt - pos);
            const QStringView attrs = view.sliced(name_end, gt - name_end);
            pos = gt + 1;
            auto known = group_of_text.constFind(text);
            if (known == group_of_text.cend()) {
                if (!quotes_balanced(attrs))
                    return false;
                const QString name = view.sliced(lt + 1, name_end - lt - 1).toString().toLower();
                const QString class_attr = attrs.contains(QStringLiteral("class"), Qt::CaseInsensitive)
                    ? html_attr(attrs, QStringLiteral("class"))
                    : QString();
                // Qt splits the class attribute at spaces alone and reads entities in it.
                static const QRegularExpression unsplit(QStringLiteral(R"([\t\n\r\f&])"));
                if (class_attr.contains(unsplit))
                    return false;
                const QString key = name + u'\0' + class_attr;
                auto found = group_of.constFind(key);
                if (found == group_of.cend()) {
                    found = group_of.insert(key, int(groups_.size()));
                    groups_ << group_for(name, class_attr);
                }
                known = group_of_text.insert(text, *found);
            }
            if (!groups_[*known].matches.isEmpty())
                at_.emplace_back(name_end, *known);
        }
        return true;
    }

    ElementGroup group_for(const QString &name, const QString &class_attr) const
    {
        ElementGroup group;
        group.name = name;
        group.classes = class_attr.split(u' ', Qt::SkipEmptyParts);
        group.reserved = reserved_names_.contains(name) || is_document_element(name);
        for (int i = 0; i < rules_.size(); ++i) {
            int specificity = -1;
            for (const SimpleSelector &s : rules_[i].simple) {
                const bool matches = (s.tag.isEmpty() || s.tag == name)
                    && std::all_of(s.classes.begin(), s.classes.end(),
                                   [&](const QString &c) { return group.classes.contains(c); });
                if (matches)
                    specificity = std::max(specificity, s.specificity);
            }
            if (specificity >= 0)
                group.matches.emplace_back(specificity, i);
        }
        std::sort(group.matches.begin(), group.matches.end());
        return group;
    }

    // A rule that matches a reserved element stays in the block, and every element it matches
    // is then reserved too, so that no element gets a rule both ways.
    void keep_rules_of_reserved_elements()
    {
        // Each rule and each group is taken up once, when it is first kept or reserved.
        std::vector<std::vector<int>> groups_of_rule(rules_.size());
        std::vector<int> kept_rules;
        std::vector<int> reserved_groups;
        for (int g = 0; g < groups_.size(); ++g) {
            for (const auto &[specificity, index] : groups_[g].matches)
                groups_of_rule[index].push_back(g);
            if (groups_[g].reserved)
                reserved_groups.push_back(g);
        }
        for (int r = 0; r < rules_.size(); ++r) {
            if (rules_[r].kept)
                kept_rules.push_back(r);
        }
        while (!kept_rules.empty() || !reserved_groups.empty()) {
            if (!kept_rules.empty()) {
                const int r = kept_rules.back();
                kept_rules.pop_back();
                for (const int g : groups_of_rule[r]) {
                    if (!groups_[g].reserved) {
                        groups_[g].reserved = true;
                        reserved_groups.push_back(g);
                    }
                }
                continue;
            }
            const int g = reserved_groups.back();
            reserved_groups.pop_back();
            for (const auto &[specificity, index] : groups_[g].matches) {
                if (!rules_[index].kept) {
                    rules_[index].kept = true;
                    kept_rules.push_back(index);
                }
            }
        }
        for (ElementGroup &group : groups_) {
            if (group.reserved || group.matches.isEmpty())
                continue;
            QStringList bodies;
            for (const auto &[specificity, index] : group.matches)
                bodies << rules_[index].body;
            const QString css = bodies.join(u';');
            const QChar quote = css.contains(u'"') ? u'\'' : u'"';
            group.inlined_style = QStringLiteral(" style=") + quote + css + quote;
        }
    }

    QString rewritten() const
    {
        QString out;
        out.reserve(html_.size() + html_.size() / 8);
        qsizetype pos = 0;
        for (const Rule &rule : rules_) {
            if (rule.kept)
                continue;
            out += QStringView(html_).sliced(pos, rule.begin - pos);
            pos = rule.end;
        }
        for (const auto &[at, group] : at_) {
            const QString &style = groups_[group].inlined_style;
            if (style.isEmpty())
                continue;
            out += QStringView(html_).sliced(pos, at - pos);
            out += style;
            pos = at;
        }
        out += QStringView(html_).sliced(pos);
        return out;
    }

    const QString &html_;
    qsizetype block_end_ = 0;
    QList<Rule> rules_;
    QStringList reserved_names_;
    QList<ElementGroup> groups_;
    std::vector<std::pair<qsizetype, int>> at_; // where each element's name ends, its group
};

} // namespace

QString with_style_rules_inlined(const QString &html)
{
    return Inliner(html).run();
}

} // namespace shellview
