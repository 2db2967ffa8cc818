#pragma once

#include <QtGlobal>

#include <vector>

// Heights of the entries with their spacing, summed in logarithmic time (a Fenwick tree).
class HeightIndex
{
public:
    void build(const std::vector<int> &values);
    void push(int value);
    void add(qsizetype index, int delta);
    // The sum of the first `count` values.
    qint64 prefix(qsizetype count) const;
    // The index whose span holds `offset`, or the count when it lies past the end.
    qsizetype find(qint64 offset) const;
    qsizetype size() const { return qsizetype(m_tree.size()) - 1; }

private:
    std::vector<qint64> m_tree{0};
};
