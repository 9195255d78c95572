#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

/// The numbers `first` to `last`, both included, ascending: the expected verse lists of the search
/// tests.
inline std::vector<int> Span(int first, int last)
{
    std::vector<int> numbers(std::size_t(std::max(0, last - first + 1)));
    std::iota(numbers.begin(), numbers.end(), first);
    return numbers;
}
