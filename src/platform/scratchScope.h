#pragma once
// A scope that empties a scratch list when the dispatch that filled it ends.

namespace pf {

// Empties a scratch list when the dispatch that filled it ends, even if a listener throws, so that it
// keeps nothing alive.
template <class List>
class ScratchScope {
public:
    explicit ScratchScope(List& list) : list_(list) {}
    ~ScratchScope() { list_.clear(); }
    ScratchScope(const ScratchScope&) = delete;
    ScratchScope& operator=(const ScratchScope&) = delete;

private:
    List& list_;
};

}  // namespace pf
