#pragma once
#include "app/SheetToolWindow.h"

#include <string>

class CellCommands;
class QPushButton;
class QVBoxLayout;
class cuiMain;
struct cmcEvent;

// The A/D window: the status values the radio reports, in one sheet, beside the main
// window, with a Close and an Update button. It leaves the main window usable, and
// keeps the placement's open flag at 1 while it is open, so the View menu's command can
// toggle it. Event 49 with its name closes it.
class iuiWinAd final : public SheetToolWindow {
    Q_OBJECT

public:
    // `commands` starts the status reads; the controller builds the sheet and holds the
    // interaction lock while a clone request runs.
    iuiWinAd(QWidget& owner, cuiMain& controller, CellCommands& commands, const std::string& caption,
             std::string sheetKey);
    ~iuiWinAd() override;

    QPushButton* CloseButton() const { return closeButton_; }
    QPushButton* UpdateButton() const { return updateButton_; }

    // The buttons do nothing while a clone request holds the interaction lock.
    void CloseClick();
    void UpdateClick();
    // Builds the sheet again from its definition, at the grid position the controller
    // remembers for it.
    void RebuildSheet();

private:
    void EscapeClick() override { CloseClick(); }
    void OnWindowEvent(const cmcEvent& event) override;
    void Ended(bool closedOtherwise) override;
    void BuildButtons(QVBoxLayout& layout);

    CellCommands& commands_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
};
