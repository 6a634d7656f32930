#pragma once
#include "app/EditWindowPlacement.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

class QCloseEvent;
class QVBoxLayout;
class SheetView;
class cmcEvMan;
class cuiMain;
class cuiSheet;
struct cmcEvent;

// A window of one sheet beside the main window, with its buttons below the sheet: the
// frame the A/D and the repeater windows share. It remembers its placement and grid
// position under its sheet key, with the placement's open flag at 1 while it is open.
//
// Every way it closes (its buttons, Escape, its close box, its owner's end, the events
// the window itself names) goes through CloseWindow; closing releases the window, which
// deletes itself once control is back in the event loop. A window deleted some other
// way still ends as a closed one: each window's destructor calls EndWindow.
class SheetToolWindow : public QDialog {
    Q_OBJECT

public:
    const std::string& Name() const { return placement_.Name(); }
    bool IsClosing() const { return closing_; }
    SheetView* View() const;

    // Stores the placement with the open flag 0, lets go of what the window holds,
    // releases the window, tells the main window's states to follow. Once; later calls
    // do nothing.
    void CloseWindow();
    // The close box always may close the window.
    bool CanCloseNow() const { return true; }
    // Repaints every cell, as new values have come.
    void RefreshCells();

public slots:
    // Escape: the window's closing button.
    void reject() override { EscapeClick(); }

protected:
    SheetToolWindow(QWidget& owner, Qt::WindowFlags flags, cuiMain& controller, const std::string& caption,
                    std::string sheetKey);

    void closeEvent(QCloseEvent* event) override;

    QVBoxLayout& Layout() const { return *layout_; }
    QWidget& Owner() const { return *owner_; }
    cuiMain& Controller() const { return controller_; }
    cmcEvMan& Bus() const { return bus_; }
    const EditWindowPlacement& Placement() const { return placement_; }

    // The panel the sheet is shown in, next in the layout, taking the room to spare.
    void AddSheetPanel();
    // The user may make the window as small as the sheet's fixed cells and one more.
    void ShowSheet(std::unique_ptr<cuiSheet> sheet);
    // Where the window was last, else beside the owner in `workArea`.
    void Place(const Rect& workArea);
    // Shows the window inside the work area with the focus in its sheet.
    void ShowWithFocus();
    void SaveWindowPos(bool open);
    // From now on the window hears the bus.
    void Listen();
    // The end of the window, from its destructor: stops listening, stores the placement
    // as closed when nothing closed the window before, lets go of what it holds, drops
    // the sheet, tells its owner's others and the sheets, asks for a re-check; then Ended.
    void EndWindow();

    virtual void EscapeClick() = 0;
    // Lets go of what the window holds while it is open; runs once a close has stored
    // the placement.
    virtual void ReleaseHold() {}
    // The window's own events; the owner's end is heard here already.
    virtual void OnWindowEvent(const cmcEvent& event) = 0;
    // The last step of EndWindow; `closedOtherwise` when no CloseWindow came first.
    virtual void Ended(bool closedOtherwise) = 0;

private:
    void OnEvent(const cmcEvent& event);

    QWidget* owner_;
    cuiMain& controller_;
    cmcEvMan& bus_;
    EditWindowPlacement placement_;
    QVBoxLayout* layout_ = nullptr;
    QWidget* sheetPanel_ = nullptr;
    QPointer<SheetView> view_;
    bool closing_ = false;
};
