#pragma once
// The console that takes trace lines: the process's standard output, which the player never sees. The
// latest lines are also kept, for tests to read, in a ring of strings that each new line writes over in
// turn, so that a line of usual length needs no new memory.

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

class Console {
public:
    class Lines;

    // Makes the ring of kept lines, each with room for a line of usual length.
    Console();
    // Writes one line to standard output and keeps it in place of the oldest once the ring is full.
    void line(std::string_view text);
    // The kept lines, oldest first.
    Lines lines() const;
    // Whether lines also go to standard output.
    bool echo = true;

private:
    static constexpr std::size_t kKeptLines = 1000;
    static constexpr std::size_t kLineRoom = 64;  // characters each kept line has room for from the start

    // The kept line at a place from the oldest on.
    const std::string& kept(std::size_t place) const { return ring_[(oldest_ + place) % kKeptLines]; }

    std::vector<std::string> ring_;
    std::size_t oldest_ = 0;  // where the oldest kept line stands in the ring
    std::size_t count_ = 0;   // lines kept so far, at most kKeptLines
};

// The kept lines of a console, oldest first, as long as the console takes no new line.
class Console::Lines {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = const std::string*;
        using reference = const std::string&;

        // An iterator of no console.
        iterator() = default;
        // The line at a place from the oldest on.
        iterator(const Console* console, std::size_t place) : console_(console), place_(place) {}
        // The line it stands at.
        reference operator*() const { return console_->kept(place_); }
        // The line it stands at, for member access.
        pointer operator->() const { return &console_->kept(place_); }
        // Moves to the next newer line.
        iterator& operator++() {
            ++place_;
            return *this;
        }
        // Moves to the next newer line; the place before.
        iterator operator++(int) {
            iterator before = *this;
            ++place_;
            return before;
        }
        // Whether both stand at the same place of the same console.
        bool operator==(const iterator& other) const = default;

    private:
        const Console* console_ = nullptr;
        std::size_t place_ = 0;
    };
    using const_iterator = iterator;
    using value_type = std::string;

    // The lines of a console.
    explicit Lines(const Console& console) : console_(&console) {}
    // The oldest kept line.
    iterator begin() const { return iterator(console_, 0); }
    // Past the newest kept line.
    iterator end() const { return iterator(console_, console_->count_); }
    // How many lines are kept.
    std::size_t size() const { return console_->count_; }
    // Whether none is kept.
    bool empty() const { return console_->count_ == 0; }
    // The newest kept line; there must be one.
    const std::string& back() const { return console_->kept(console_->count_ - 1); }

private:
    const Console* console_;
};

}  // namespace pf
