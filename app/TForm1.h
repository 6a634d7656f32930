#pragma once
#include <QMainWindow>

class QCloseEvent;

// The main form. The caption comes from the text table, the bounds from the settings,
// pulled back into the primary screen's work area; closing stores the placement.
class TForm1 final : public QMainWindow {
public:
    explicit TForm1(QWidget* owner = nullptr);

    // Draws the user's attention (a second instance was started).
    void Alert();

protected:
    void closeEvent(QCloseEvent* event) override;
};
