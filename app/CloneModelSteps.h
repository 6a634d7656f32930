#pragma once
#include "clone/dst_CDrv_Result.h"

#include <functional>

// The model's say in the clone chains: what it does with a radio that has just been
// identified, before anything is read from it or sent to it.
class CloneModelSteps {
public:
    virtual ~CloneModelSteps() = default;

    // True when the radio may not be cloned now (the stun state, say): the person has been
    // told, and the chain ends.
    virtual bool StopsAtRadio() = 0;
    // Unlocks the radio (its clone password, asked when none is kept) before `next`; the
    // chain ends here when the person gives up or a request fails.
    virtual void Unlock(const dst_CDrv_Result& identified, std::function<void(const dst_CDrv_Result&)> next) = 0;
    // The write's checks and questions on the first identify: `done` runs once, true to go
    // on; false ends the chain (a box shown here has told why).
    virtual void ConfirmWrite(const dst_CDrv_Result& identified, std::function<void(bool)> done) = 0;
};
