#pragma once
// A list that keeps only its recent entries, for the logs and call records that a long session would
// otherwise grow without end.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace pf {

// How many of the newest entries a record keeps at least; it never holds more than twice as many.
inline constexpr std::size_t kKeptRecords = 10000;

// Appends an entry; once the list holds twice `keep` entries, the oldest are dropped down to the newest
// `keep`, so appending stays cheap and the entries stay in order.
template <class T>
void keepRecent(std::vector<T>& list, T entry, std::size_t keep = kKeptRecords) {
    if (keep > 0 && list.size() + 1 >= 2 * keep) {
        list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() + 1 - keep));
    }
    list.push_back(std::move(entry));
}

}  // namespace pf
