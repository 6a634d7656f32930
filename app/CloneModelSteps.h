#pragma once
#include "clone/dst_CDrv_Result.h"

// The model's say in the clone chains: what it does with a radio that has just been
// identified, before anything is read from it or sent to it.
class CloneModelSteps {
public:
    virtual ~CloneModelSteps() = default;

    // True when the radio may not be cloned now (the stun state, say): the person has been
    // told, and the chain ends.
    virtual bool StopsAtRadio() = 0;
};
