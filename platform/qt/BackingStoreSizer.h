#pragma once

class QWidget;

namespace platform {

// Brings a top-level window's backing store to the window's size, its memory mapped in,
// in an event of its own after the window was resized, ahead of the repaint. A large
// resize is then handled in three events of modest weight: the resize and its layout,
// the new store (the window system's round trips and the page faults of a new
// shared-memory segment), and the repaint. Left to the repaint, the store falls into the
// repaint's event, which a person then feels. Several resizes before the event make the
// store once, at the last size.
class BackingStoreSizer {
public:
    explicit BackingStoreSizer(QWidget& window) : window_(window) {}
    BackingStoreSizer(const BackingStoreSizer&) = delete;
    BackingStoreSizer& operator=(const BackingStoreSizer&) = delete;

    // Called from the window's resize handling.
    void Resized();

private:
    void SizeNow();

    QWidget& window_;
    bool pending_ = false;
};

} // namespace platform
