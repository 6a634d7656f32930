#pragma once
#include "cells/cmcCellCapsule.h"
#include "foundation/WindowPlacement.h"
#include "sheets/FBitsEditor.h"
#include "sheets/widgets/cuiGrid.h"

#include <QDialog>
#include <QPointer>

#include <memory>
#include <string>

class QPushButton;
class SheetView;
class cmcEvMan;
class cmcGTex;
struct SheetContext;
struct cmcEvent;

// The flag-bit window: a frameless window beside a cell with a row of tick cells under
// their headings, and OK and Cancel. The sheet is the one the window generates into its
// own text table, or, given a sheet key, that sheet of the main texts.
//
// It ends once, applied or cancelled (see FBitsEditor): OK applies; Cancel, Escape and
// event 1 naming the opener's grid cancel; a click outside, losing the focus and event
// 21 (end editing) apply while OK is enabled. Like the choosers it is parented to the
// opener's top-level window and releases itself with deleteLater: the answer runs the
// opener's cell procedure, which may rebuild the opening sheet and its grid.
class cuiFBitsR : public QDialog {
    Q_OBJECT

public:
    struct Request {
        const cmcCellCapsule& opener; // its OwnerControl names `ownerGrid`, its Rect the cell
        FBitsEditor::Setup setup;
        std::string sheetKey; // "" for the generated sheet
    };

    cuiFBitsR(const Request& request, cuiGrid& ownerGrid, const SheetContext& context, cmcEvMan& bus);
    ~cuiFBitsR() override;

    SheetView& View() { return *view_; }
    QPushButton& OkButton() { return *ok_; }
    QPushButton& CancelButton() { return *cancel_; }
    const FBitsEditor& Editor() const { return editor_; }
    // The window's own table, null when it shows a sheet of the main texts.
    const cmcGTex* OwnTable() const { return ownTable_.get(); }

    void reject() override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* BuildButtonRow(cmcGTex& texts);
    void FitAndPlace(CellRect cell);
    void OnEvent(const cmcEvent& event);
    void Accept();
    // Closed without a button: applies while OK is enabled.
    void CloseApplying();
    void Cancel();
    void Release();

    QPointer<cuiGrid> ownerGrid_;
    const void* ownerToken_; // what event 1 names when the opening sheet closes
    cmcEvMan& bus_;
    FBitsEditor editor_;
    std::unique_ptr<cmcGTex> ownTable_; // outlives the sheet, which reads its cells from it
    SheetView* view_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool released_ = false;
};
