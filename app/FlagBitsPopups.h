#pragma once
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/widgets/cuiFBitsR.h"

#include <QPointer>

struct FlagBitsRequest;
class cmcEvMan;

// Opens the flag-bit window a bit-set cell asks for, beside that cell: the model's
// window (with its locks) when the request asks for the model's rules, the generic one
// otherwise. One is open at a time; opening another closes the first as a click outside
// would.
class FlagBitsPopups {
public:
    explicit FlagBitsPopups(cmcEvMan& bus) : bus_(bus) {}

    void Open(const FlagBitsRequest& request);
    // The window open now; null when none.
    cuiFBitsR* Current() const { return open_; }

private:
    cmcEvMan& bus_;
    platform::QtTextMeasurer measurer_;
    QPointer<cuiFBitsR> open_;
};
