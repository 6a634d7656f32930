#pragma once
#include "app/EditWindowPlacement.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"

#include <QDialog>
#include <QPointer>

#include <string>

class QCloseEvent;
class QPushButton;
class QVBoxLayout;
class QWidget;
class SheetView;
class cmcEvMan;
class cuiMain;
struct cmcEvent;

// The repeater setting window: the repeater list of the site of the cell that opened it,
// in one sheet over the main window, with Cancel, OK, Load and Save. Its cells commit each
// edit to the image at once, so closing never reverts anything.
//
// While it is open it holds the controller's interaction lock, so the main window takes
// no command, edit, drop or close. Its placement is kept under its sheet key with the
// open flag 1 while it is open. Every way it closes (OK, Cancel, Escape, its close box,
// event 21, its owner's end) goes through CloseWindow; closing releases the window, which
// deletes itself once control is back in the event loop.
class iuiRptSetWin final : public QDialog {
    Q_OBJECT

public:
    // `request` is the capsule of the opening cell; the window keeps its own copy of the
    // cell, as the opening sheet may be rebuilt while the window is open.
    iuiRptSetWin(QWidget& owner, cuiMain& controller, const std::string& caption, std::string sheetKey,
                 const cmcCellCapsule& request);
    ~iuiRptSetWin() override;

    const std::string& Name() const { return placement_.Name(); }
    bool IsClosing() const { return closing_; }
    SheetView* View() const;
    QWidget* TitleStrip() const { return titleStrip_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* LoadButton() const { return loadButton_; }
    QPushButton* SaveButton() const { return saveButton_; }

    // Stores the placement with the open flag 0, releases the lock and the window, tells
    // the main window's states to follow. Once; later calls do nothing.
    void CloseWindow();
    void OkClick() { CloseWindow(); }
    void CancelClick();
    // Cancel, Escape and the close box close the window like OK: there is nothing to
    // revert, and a window that only OK closes leaves the person stuck behind the lock.
    bool CanCloseNow() const { return true; }
    // Repaints every cell, as the repeater list has changed.
    void RefreshCells();

public slots:
    // Escape: the Cancel button.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildTitleStrip();
    void BuildButtons(QVBoxLayout& layout);
    void ShowSheet();
    void PlaceFirstTime();
    void SaveWindowPos(bool open);
    void ReleaseLock();
    void OnEvent(const cmcEvent& event);

    QWidget* owner_;
    cuiMain& controller_;
    cmcEvMan& bus_;
    EditWindowPlacement placement_;
    // The opening cell, copied: the sheet's cells reach it as their owner's cell.
    cmcCellObj openerCell_;
    cmcCellCapsule opener_;
    QWidget* titleStrip_ = nullptr;
    QWidget* sheetPanel_ = nullptr;
    QPointer<SheetView> view_;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    bool holdsLock_ = false;
    bool closing_ = false;
};
