#pragma once
#include "app/EditWindowPlacement.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

class CellCommands;
class QCloseEvent;
class QPushButton;
class QVBoxLayout;
class SheetView;
class cmcEvMan;
class cuiMain;
class cuiSheet;
struct cmcEvent;

// The A/D window: the status values the radio reports, in one sheet, beside the main
// window, with a Close and an Update button. It leaves the main window usable, remembers
// its placement and grid position under its sheet key, and keeps the placement's open
// flag at 1 while it is open, so the View menu's command can toggle it.
//
// Every way it closes (its buttons, Escape, its close box, event 49 with its name, its
// owner's end) goes through CloseWindow; closing releases the window, which deletes
// itself once control is back in the event loop.
class iuiWinAd final : public QDialog {
    Q_OBJECT

public:
    // `commands` starts the status reads; the controller builds the sheet and holds the
    // interaction lock while a clone request runs.
    iuiWinAd(QWidget& owner, cuiMain& controller, CellCommands& commands, const std::string& caption,
             std::string sheetKey);
    ~iuiWinAd() override;

    const std::string& Name() const { return placement_.Name(); }
    bool IsClosing() const { return closing_; }
    SheetView* View() const;
    QPushButton* CloseButton() const { return closeButton_; }
    QPushButton* UpdateButton() const { return updateButton_; }

    // Stores the placement with the open flag 0, releases the window, tells the main
    // window's states to follow. Once; later calls do nothing.
    void CloseWindow();
    // The buttons do nothing while a clone request holds the interaction lock.
    void CloseClick();
    void UpdateClick();
    // The close box always may close the window.
    bool CanCloseNow() const { return true; }
    // Repaints every cell, as new values have come.
    void RefreshCells();
    // Builds the sheet again from its definition, at the grid position the controller
    // remembers for it.
    void RebuildSheet();

public slots:
    // Escape: the Close button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildButtons(QVBoxLayout& layout);
    void ShowSheet(std::unique_ptr<cuiSheet> sheet);
    void PlaceFirstTime();
    void SaveWindowPos(bool open);
    void OnEvent(const cmcEvent& event);

    QWidget* owner_;
    cuiMain& controller_;
    CellCommands& commands_;
    cmcEvMan& bus_;
    EditWindowPlacement placement_;
    QWidget* sheetPanel_ = nullptr;
    QPointer<SheetView> view_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    bool closing_ = false;
};
