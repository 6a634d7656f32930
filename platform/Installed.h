#pragma once
#include <cassert>
#include <type_traits>
#include <utility>

namespace platform {

// Reaching a service with no fallback while none is installed: a fault of the program's
// own wiring, not of its data. Names the service and aborts.
[[noreturn]] void ServiceNotInstalled(const char* service);

// A service the program shares: one object of type T, reached through Current() and
// installed for a scope by a Scoped. The composition root holds one Scoped per service in
// build order, so the services go away in reverse when it ends; a test installs its own
// for the test's scope. Installations nest: a Scoped restores what it replaced.
//
// Fallback, when given, is a function `T& ()` that answers the object used while none is
// installed (the steady clock, the stderr prompter, ...). Tag tells apart two services of one type, such as the
// main and the base text tables.
template <class T, class Tag = T, auto Fallback = nullptr>
class Installed {
public:
    static T& Current()
    {
        if (current_)
            return *current_;
        if constexpr (std::is_null_pointer_v<decltype(Fallback)>)
            ServiceNotInstalled(__PRETTY_FUNCTION__);
        else
            return Fallback();
    }

    // The installed object; nullptr when none is (the fallback does not count).
    static T* Find() { return current_; }

    class Scoped {
    public:
        explicit Scoped(T& service) : mine_(&service), previous_(std::exchange(current_, &service)) {}
        ~Scoped()
        {
            assert(current_ == mine_ && "services must be removed in reverse order of installation");
            current_ = previous_;
        }
        Scoped(const Scoped&) = delete;
        Scoped& operator=(const Scoped&) = delete;

    private:
        T* mine_;
        T* previous_;
    };

private:
    static inline T* current_ = nullptr;
};

} // namespace platform
