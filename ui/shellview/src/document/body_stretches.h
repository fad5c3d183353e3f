#pragma once
// The text of a body being loaded, cut at the edges of its stored runs, each stretch with the
// character format that the runs give it, so that the load writes every stretch once in its
// finished format instead of merging each run into the document afterwards.

#include <QHash>
#include <QList>
#include <QString>
#include <QTextCharFormat>

namespace shellview::detail {

struct FormattedStretch {
    int start = 0; // UTF-16 positions of the text
    int end = 0;
    int format = 0; // index into BodyStretches::formats()
};

// Runs are added per kind in their stored order. Where runs of one kind overlap, the one
// added last wins, as it would when each run is merged in turn; the kinds merge in the
// order style, family, size, link, so a link's underline wins over the style's.
class BodyStretches {
public:
    void add_style(int start, int end, bool bold, bool italic, bool underline);
    void add_family(int start, int end, const QString &family);
    void add_size(int start, int end, double point_size);
    void add_link(int start, int end, const QString &href);
    // A place where a stretch must end though no run does (the ends of an emoji).
    void add_edge(int position);

    // The text from 0 to length, which holds every run and edge, as stretches in order; text
    // that no run covers has the empty format.
    QList<FormattedStretch> stretches(int length);
    const QList<QTextCharFormat> &formats() const { return formats_; }

private:
    enum Kind { Style, Family, Size, Link, KINDS };
    struct Run {
        int start;
        int end;
        int value; // style bits, or the index of the family, size or href
    };
    // The winning value of each kind, -1 for none.
    struct Key {
        int style, family, size, link;
        friend bool operator==(const Key &, const Key &) = default;
        friend size_t qHash(const Key &key, size_t seed)
        {
            return qHashMulti(seed, key.style, key.family, key.size, key.link);
        }
    };

    // Each distinct value once, by its index.
    template <typename Value>
    struct Values {
        QHash<Value, int> ids;
        QList<Value> list;
        int id_of(const Value &value)
        {
            auto found = ids.constFind(value);
            if (found == ids.cend()) {
                found = ids.insert(value, int(list.size()));
                list.append(value);
            }
            return *found;
        }
    };

    int format_of(const Key &key);
    // The format of a key whose link, if any, has no href yet.
    const QTextCharFormat &shape_of(const Key &shape);

    QList<Run> runs_[KINDS];
    QList<int> edges_;
    Values<QString> families_;
    Values<double> sizes_;
    Values<QString> hrefs_;
    QHash<Key, QTextCharFormat> shapes_;
    QHash<Key, int> made_;
    QList<QTextCharFormat> formats_;
};

} // namespace shellview::detail
