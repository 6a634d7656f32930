#pragma once
#include "app/DocumentView.h"

// The hourglass over the main window for the span of a load or save, however it ends.
class WaitCursor {
public:
    explicit WaitCursor(DocumentView& view) : view_(view) { view_.SetWaitCursor(true); }
    ~WaitCursor() { view_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    DocumentView& view_;
};
