#pragma once
#include <functional>
#include <string>

// What the clone commands need of the main window beyond the error boxes: the wait while
// the radio restarts.
class CloneView {
public:
    virtual ~CloneView() = default;

    struct RebootWait {
        std::string title;
        std::string messageFormat; // one "%d": the seconds left
        std::string button;        // ends the wait at once
        int seconds = 0;
    };
    // Shows the wait over the window, counting the seconds down once a second, and returns
    // at once; `done` runs once when the wait ends, at 0 or by the button.
    virtual void ShowRebootWait(const RebootWait& wait, std::function<void()> done) = 0;
};
