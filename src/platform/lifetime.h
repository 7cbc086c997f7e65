#pragma once
// A token that dies with its owner: callbacks wrapped by guard() do nothing once the owner is gone,
// so a timer, tween or listener that outlives a scene never calls into it.

#include <memory>
#include <type_traits>
#include <utility>

namespace pf {

class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    // Ends the lifetime early: every guarded callback becomes inert.
    void end() { token_.reset(); }
    bool alive() const { return token_ != nullptr; }

    // Wraps f so that it runs only while this lifetime lasts; otherwise it returns a default value.
    template <class F>
    auto guard(F f) const {
        std::weak_ptr<char> weak = token_;
        return [weak, f = std::move(f)](auto&&... args) mutable {
            using R = decltype(f(std::forward<decltype(args)>(args)...));
            if (weak.expired()) {
                if constexpr (std::is_void_v<R>) {
                    return;
                } else {
                    return R{};
                }
            }
            return f(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<char> token_;
};

}  // namespace pf
