#pragma once
#include "foundation/indEnviron.h"

#include <memory>

namespace testing_support {

// A settings object at its defaults over in-memory stores, as the first instance; it is
// the installed settings while alive. Tests set its fields directly.
class ScopedEnviron {
public:
    ScopedEnviron();
    ~ScopedEnviron();
    ScopedEnviron(const ScopedEnviron&) = delete;
    ScopedEnviron& operator=(const ScopedEnviron&) = delete;

    indEnviron& operator*() { return *environ_; }
    indEnviron* operator->() { return environ_.get(); }

private:
    std::unique_ptr<indEnviron> environ_;
    EnvironService::Scoped installed_;
};

} // namespace testing_support
