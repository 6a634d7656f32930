#pragma once
#include "app/SheetToolWindow.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"

#include <string>

class QPushButton;
class QVBoxLayout;
class QWidget;
class cuiMain;
struct cmcEvent;

// The repeater setting window: the repeater list of the site of the cell that opened it,
// in one sheet over the main window, with Cancel, OK, Load and Save. Its cells commit each
// edit to the image at once, so closing never reverts anything.
//
// While it is open it holds the controller's interaction lock, so the main window takes
// no command, edit, drop or close. Event 21 closes it.
class iuiRptSetWin final : public SheetToolWindow {
    Q_OBJECT

public:
    // `request` is the capsule of the opening cell; the window keeps its own copy of the
    // cell, as the opening sheet may be rebuilt while the window is open.
    iuiRptSetWin(QWidget& owner, cuiMain& controller, const std::string& caption, std::string sheetKey,
                 const cmcCellCapsule& request);
    ~iuiRptSetWin() override;

    QWidget* TitleStrip() const { return titleStrip_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* LoadButton() const { return loadButton_; }
    QPushButton* SaveButton() const { return saveButton_; }

    void OkClick() { CloseWindow(); }
    // Cancel, Escape and the close box close the window like OK: there is nothing to
    // revert, and a window that only OK closes leaves the person stuck behind the lock.
    void CancelClick();

private:
    void EscapeClick() override { CancelClick(); }
    void ReleaseHold() override;
    void OnWindowEvent(const cmcEvent& event) override;
    void Ended(bool closedOtherwise) override;
    QWidget* BuildTitleStrip();
    void BuildButtons(QVBoxLayout& layout);

    // The opening cell, copied: the sheet's cells reach it as their owner's cell.
    cmcCellObj openerCell_;
    cmcCellCapsule opener_;
    QWidget* titleStrip_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* loadButton_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    bool holdsLock_ = false;
};
