#include "chat/heightindex.h"

void HeightIndex::build(const std::vector<int> &values)
{
    m_tree.assign(values.size() + 1, 0);
    for (size_t i = 1; i < m_tree.size(); ++i) {
        m_tree[i] += values[i - 1];
        const size_t parent = i + (i & (~i + 1));
        if (parent < m_tree.size()) {
            m_tree[parent] += m_tree[i];
        }
    }
}

void HeightIndex::push(int value)
{
    const qsizetype n = size() + 1;
    const qsizetype low = n & -n;
    m_tree.push_back(value + prefix(n - 1) - prefix(n - low));
}

void HeightIndex::add(qsizetype index, int delta)
{
    for (qsizetype i = index + 1; i <= size(); i += i & -i) {
        m_tree[size_t(i)] += delta;
    }
}

qint64 HeightIndex::prefix(qsizetype count) const
{
    qint64 sum = 0;
    for (qsizetype i = count; i > 0; i -= i & -i) {
        sum += m_tree[size_t(i)];
    }
    return sum;
}

qsizetype HeightIndex::find(qint64 offset) const
{
    if (offset < 0) {
        return 0;
    }
    qsizetype position = 0;
    qsizetype step = 1;
    while (step * 2 <= size()) {
        step *= 2;
    }
    for (; step > 0; step /= 2) {
        if (position + step <= size() && m_tree[size_t(position + step)] <= offset) {
            position += step;
            offset -= m_tree[size_t(position)];
        }
    }
    return position;
}
