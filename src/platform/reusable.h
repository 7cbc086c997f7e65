#pragma once
// A value kept from call to call, so that a call which fills it anew needs no new memory.

#include <utility>

namespace pf {

// Hands a kept value to each call; a call made while another one holds it (from inside a callback) gets a
// fresh value of its own, so that nothing changes beneath the outer call.
template <class T>
class Reusable {
public:
    // Calls `use` with the kept value, or with a fresh one when the kept one is in use.
    template <class Use>
    decltype(auto) with(Use&& use) {
        if (inUse_) {
            T fresh{};
            return std::forward<Use>(use)(fresh);
        }
        const InUse scope(inUse_);
        return std::forward<Use>(use)(kept_);
    }

private:
    // Marks the kept value in use for as long as a call holds it, even if the call throws.
    class InUse {
    public:
        // Marks the value in use.
        explicit InUse(bool& flag) : flag_(flag) { flag_ = true; }
        // Marks it free again.
        ~InUse() { flag_ = false; }
        InUse(const InUse&) = delete;
        InUse& operator=(const InUse&) = delete;

    private:
        bool& flag_;
    };

    T kept_{};
    bool inUse_ = false;
};

}  // namespace pf
