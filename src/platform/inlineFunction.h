#pragma once
// A callable kept inside its holder, as std::function keeps only the smallest ones: callbacks made again
// and again (the idle timer of every tap) then need no heap. A callable larger than the room is kept on
// the heap instead.

#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace pf {

// Whether a type is a std::function, which may be empty.
template <class F>
inline constexpr bool isStdFunction = false;
template <class S>
inline constexpr bool isStdFunction<std::function<S>> = true;

template <class Signature, std::size_t Room>
class InlineFunction;

template <class R, class... Args, std::size_t Room>
class InlineFunction<R(Args...), Room> {
public:
    InlineFunction() = default;
    // An empty function, as a null std::function.
    InlineFunction(std::nullptr_t) {}
    // Keeps a copy of f; an empty std::function or a null function pointer makes an empty one.
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && !std::is_same_v<D, std::nullptr_t> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    InlineFunction(F&& f) {
        if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D> || isStdFunction<D>) {
            if (!f) return;
        }
        if constexpr (fitsInside<D>) {
            ::new (static_cast<void*>(room_)) D(std::forward<F>(f));
            ops_ = &kInside<D>;
        } else {
            ::new (static_cast<void*>(room_)) D*(new D(std::forward<F>(f)));
            ops_ = &kOutside<D>;
        }
    }
    // Takes the other's callable, leaving it empty.
    InlineFunction(InlineFunction&& other) noexcept { take(other); }
    // Drops the held callable and takes the other's.
    InlineFunction& operator=(InlineFunction&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }
    // Drops the held callable.
    InlineFunction& operator=(std::nullptr_t) {
        reset();
        return *this;
    }
    InlineFunction(const InlineFunction&) = delete;
    InlineFunction& operator=(const InlineFunction&) = delete;
    // Drops the held callable.
    ~InlineFunction() { reset(); }

    // Whether a callable is held.
    explicit operator bool() const { return ops_ != nullptr; }
    // Calls the held callable (which must be there).
    R operator()(Args... args) const { return ops_->call(room_, std::forward<Args>(args)...); }

private:
    // What is done with a held callable of one type.
    struct Ops {
        R (*call)(unsigned char* room, Args&&... args);
        void (*move)(unsigned char* from, unsigned char* to);
        void (*destroy)(unsigned char* room);
    };

    template <class D>
    static constexpr bool fitsInside = sizeof(D) <= Room && alignof(D) <= alignof(std::max_align_t) &&
                                       std::is_nothrow_move_constructible_v<D>;

    // A callable kept in the room itself.
    template <class D>
    static constexpr Ops kInside = {
        [](unsigned char* room, Args&&... args) -> R {
            return std::invoke(*std::launder(reinterpret_cast<D*>(room)), std::forward<Args>(args)...);
        },
        [](unsigned char* from, unsigned char* to) {
            D* held = std::launder(reinterpret_cast<D*>(from));
            ::new (static_cast<void*>(to)) D(std::move(*held));
            held->~D();
        },
        [](unsigned char* room) { std::launder(reinterpret_cast<D*>(room))->~D(); },
    };
    // A callable kept on the heap, the room holding its address.
    template <class D>
    static constexpr Ops kOutside = {
        [](unsigned char* room, Args&&... args) -> R {
            return std::invoke(**std::launder(reinterpret_cast<D**>(room)), std::forward<Args>(args)...);
        },
        [](unsigned char* from, unsigned char* to) {
            ::new (static_cast<void*>(to)) D*(*std::launder(reinterpret_cast<D**>(from)));
        },
        [](unsigned char* room) { delete *std::launder(reinterpret_cast<D**>(room)); },
    };

    // Moves the other's callable here; this one is empty.
    void take(InlineFunction& other) noexcept {
        if (!other.ops_) return;
        other.ops_->move(other.room_, room_);
        ops_ = std::exchange(other.ops_, nullptr);
    }
    // Destroys the held callable, if any.
    void reset() {
        if (const Ops* ops = std::exchange(ops_, nullptr)) ops->destroy(room_);
    }

    static_assert(Room >= sizeof(void*), "the room holds at least an address");
    alignas(std::max_align_t) mutable unsigned char room_[Room];
    const Ops* ops_ = nullptr;
};

}  // namespace pf
