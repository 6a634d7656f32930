#pragma once
#include <QWidget>

class QPlainTextEdit;
class cmcEvMan;
struct cmcEvent;

// The free debug window: a log of the lines sent on the bus for it (event 22), beside
// the main window, which stays usable. A line that comes while text is selected in the
// log is dropped, so a selection being copied does not scroll away under the user.
//
// Closing the window deletes it; several may be open at once, each gets every line.
class cuiDebugWin final : public QWidget {
    Q_OBJECT

public:
    explicit cuiDebugWin(QWidget& owner);
    ~cuiDebugWin() override;

    QPlainTextEdit& Log() const { return *log_; }

    // 0.8 of the owner's height, at least kMinimumHeight.
    static int HeightFor(int ownerHeight);
    static constexpr int kMinimumHeight = 100;

private:
    void OnEvent(const cmcEvent& event);

    cmcEvMan& bus_;
    QPlainTextEdit* log_ = nullptr;
};
