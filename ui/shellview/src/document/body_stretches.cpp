#include "document/body_stretches.h"

#include "common/constants.h"
#include "editor/links.h"

#include <queue>

#include <algorithm>
#include <numeric>
#include <vector>

namespace shellview::detail {

void BodyStretches::add_style(int start, int end, bool bold, bool italic, bool underline)
{
    runs_[Style].append({start, end, bold * 4 + italic * 2 + underline});
}

void BodyStretches::add_family(int start, int end, const QString &family)
{
    runs_[Family].append({start, end, families_.id_of(family)});
}

void BodyStretches::add_size(int start, int end, double point_size)
{
    runs_[Size].append({start, end, sizes_.id_of(point_size)});
}

void BodyStretches::add_link(int start, int end, const QString &href)
{
    runs_[Link].append({start, end, hrefs_.id_of(href)});
}

void BodyStretches::add_edge(int position)
{
    edges_.append(position);
}

QList<FormattedStretch> BodyStretches::stretches(int length)
{
    // Every edge lies in 0..length: marking them orders them without a sort.
    std::vector<bool> is_edge(size_t(length) + 1, false);
    is_edge[0] = is_edge[size_t(length)] = true;
    for (const int edge : edges_)
        is_edge[size_t(edge)] = true;
    for (const QList<Run> &runs : runs_) {
        for (const Run &run : runs)
            is_edge[size_t(run.start)] = is_edge[size_t(run.end)] = true;
    }
    std::vector<int> edges;
    for (size_t k = 0; k < is_edge.size(); ++k) {
        if (is_edge[k])
            edges.push_back(int(k));
    }

    // Per kind: the runs by start (stored runs mostly come in order already), and those begun
    // so far with the latest added on top; a run that has ended leaves the top when it is
    // reached.
    struct Sweep {
        std::vector<int> by_start;
        size_t next = 0;
        std::priority_queue<int> begun;
    };
    Sweep sweeps[KINDS];
    for (int kind = 0; kind < KINDS; ++kind) {
        const QList<Run> &runs = runs_[kind];
        std::vector<int> &order = sweeps[kind].by_start;
        order.resize(size_t(runs.size()));
        std::iota(order.begin(), order.end(), 0);
        const auto by_start = [&runs](int a, int b) { return runs[a].start < runs[b].start; };
        if (!std::is_sorted(order.begin(), order.end(), by_start))
            std::stable_sort(order.begin(), order.end(), by_start);
    }
    const auto winner = [&](int kind, int at) {
        Sweep &sweep = sweeps[kind];
        const QList<Run> &runs = runs_[kind];
        for (; sweep.next < sweep.by_start.size() && runs[sweep.by_start[sweep.next]].start <= at; ++sweep.next)
            sweep.begun.push(sweep.by_start[sweep.next]);
        while (!sweep.begun.empty() && runs[sweep.begun.top()].end <= at)
            sweep.begun.pop();
        return sweep.begun.empty() ? -1 : runs[sweep.begun.top()].value;
    };

    QList<FormattedStretch> out;
    out.reserve(qsizetype(edges.size()));
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int at = edges[k];
        out.append(
            {at, edges[k + 1], format_of({winner(Style, at), winner(Family, at), winner(Size, at), winner(Link, at)})});
    }
    return out;
}

int BodyStretches::format_of(const Key &key)
{
    auto found = made_.constFind(key);
    if (found != made_.cend())
        return *found;
    // Links mostly differ in their href alone: the rest is made once, and the href takes the
    // place that the link's properties already hold.
    QTextCharFormat fmt = shape_of({key.style, key.family, key.size, key.link >= 0 ? 0 : -1});
    if (key.link >= 0)
        fmt.setAnchorHref(hrefs_.list[key.link]);
    formats_.append(fmt);
    return *made_.insert(key, int(formats_.size() - 1));
}

const QTextCharFormat &BodyStretches::shape_of(const Key &shape)
{
    auto found = shapes_.constFind(shape);
    if (found != shapes_.cend())
        return *found;
    const auto [style, family, size, link] = shape;
    // Property by property as merging the runs one kind after the other would add them.
    QTextCharFormat fmt;
    if (style >= 0) {
        fmt.setFontWeight(style & 4 ? QFont::Bold : QFont::Normal);
        fmt.setFontItalic(style & 2);
        fmt.setFontUnderline(style & 1);
    }
    if (family >= 0) {
        fmt.setFontFamilies({families_.list[family]});
        fmt.setProperty(EXPLICIT_FONT_PROP, true);
    }
    if (size >= 0) {
        fmt.setFontPointSize(sizes_.list[size]);
        fmt.setProperty(EXPLICIT_SIZE_PROP, true);
    }
    if (link >= 0)
        fmt.merge(link_format(QString()));
    return *shapes_.insert(shape, fmt);
}

} // namespace shellview::detail
