#pragma once
// What a finished discipline hands to the results screen.

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/display.h"

namespace shell {

class DisciplineScene;

// The entries of a result list, kept inside the list up to Room of them, so that handing a result on
// (a copy into the results screen's timer) takes nothing from the heap; a longer list moves to the heap
// whole. Reads like a vector of T.
template <class T, std::size_t Room>
class InlineList {
public:
    using value_type = T;
    using size_type = std::size_t;
    using iterator = T*;
    using const_iterator = const T*;

    InlineList() = default;
    // A list of the given entries in order.
    InlineList(std::initializer_list<T> entries) {
        for (const T& entry : entries) push_back(entry);
    }

    // Appends an entry.
    void push_back(const T& entry) {
        if (size_ < Room) {
            inside_[size_] = entry;
        } else {
            if (size_ == Room) outside_.assign(inside_.begin(), inside_.end());
            outside_.push_back(entry);
        }
        ++size_;
    }

    // The entries, read as a vector's.
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return size_ > Room ? outside_.data() : inside_.data(); }
    const T* data() const { return size_ > Room ? outside_.data() : inside_.data(); }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) { return data()[i]; }
    const T& operator[](std::size_t i) const { return data()[i]; }
    const T& front() const { return data()[0]; }
    const T& back() const { return data()[size_ - 1]; }

    // The entries as a vector, for the code that reads results as one.
    operator std::vector<T>() const { return std::vector<T>(begin(), end()); }

    // Whether two lists hold equal entries in the same order.
    friend bool operator==(const InlineList& a, const InlineList& b) {
        return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
    }
    // Whether the list holds the vector's entries in the same order.
    friend bool operator==(const InlineList& a, const std::vector<T>& b) {
        return a.size_ == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }

private:
    std::array<T, Room> inside_{};
    std::vector<T> outside_;  // every entry, once there are more than Room
    std::size_t size_ = 0;
};

// One race time in ms, from the green light's animation beginning to the finish frame (disciplines 1-4, 8).
struct RaceTimeList {
    double time = 0;
};

// Long jump and javelin: one distance in cm per attempt, 0 for a foul, at most three.
struct AttemptList {
    InlineList<double, 3> attempts;
};

// One high-jump attempt: the cleared height in cm, 0 for a failure, or the "finish" mark that stands
// in place of the third failure in a row.
struct HighJumpOutcome {
    double height = 0;
    bool finish = false;
};

// How many outcomes a High-jump record keeps inside itself: more jumps than a competition usually takes.
inline constexpr std::size_t kKeptOutcomes = 32;

// The best cleared height (0 for none), the bar of the latest attempt, and one outcome per attempt.
struct HighJumpRecord {
    double best = 0;
    double bar = 0;
    InlineList<HighJumpOutcome, kKeptOutcomes> outcomes;
};

using ResultList = std::variant<RaceTimeList, AttemptList, HighJumpRecord>;

// Everything the results screen is given when it is laid over a finished scene.
struct LevelEndRequest {
    std::weak_ptr<DisciplineScene> scene;
    pf::GroupPtr sceneGroup;
    std::string mode;                  // "single" or "multi"
    ResultList results;
    int discipline = 1;                // Discipline number 1 to 8
    std::optional<std::string> theme;  // long jump, javelin, high jump
};

}  // namespace shell
