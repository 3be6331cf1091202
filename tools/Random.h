#pragma once

#include <QList>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <utility>

// Deterministic choices for the synthetic cookbook. std::mt19937 gives the same numbers
// everywhere, but the standard distributions do not, so ranges are drawn here by rejection.
class Random
{
public:
    explicit Random(std::uint32_t seed)
        : m_engine(seed)
    { }

    // A whole number from low to high, both included.
    int between(int low, int high)
    {
        const std::uint32_t span = static_cast<std::uint32_t>(high - low) + 1u;
        const std::uint32_t threshold = (0u - span) % span;
        std::uint32_t draw;
        do
            draw = static_cast<std::uint32_t>(m_engine());
        while (draw < threshold);
        return low + static_cast<int>(draw % span);
    }

    bool chance(int percent) { return between(1, 100) <= percent; }

    // The index of one weight, picked in proportion to its size.
    int weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int weight : weights)
            total += weight;
        int draw = between(1, total);
        int index = 0;
        for (int weight : weights) {
            if (draw <= weight)
                break;
            draw -= weight;
            ++index;
        }
        return index;
    }

    template <typename T> const T &pick(const QList<T> &items)
    {
        return items.at(between(0, static_cast<int>(items.size()) - 1));
    }

    template <typename T> void shuffle(QList<T> &items)
    {
        for (qsizetype i = items.size() - 1; i > 0; --i)
            std::swap(items[i], items[between(0, static_cast<int>(i))]);
    }

private:
    std::mt19937 m_engine;
};
