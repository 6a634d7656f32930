/*
 * Builds and runs the flag-bit pop-up. The constructor picks the text table, wraps the sheet in a
 * SheetView inside a raised bevel above an OK and Cancel row, sizes and places the window beside
 * the opener's cell, and listens on the bus. Every ending (OK, Cancel, Escape, deactivation,
 * close, bus events) reaches Release, which acts once: it cancels what the editor still holds,
 * stops listening, hides and schedules deletion. Applying is skipped once the QPointer to the
 * opener's grid has gone null.
 */
#include "sheets/widgets/cuiFBitsR.h"

#include "foundation/EventIds.h"
#include "foundation/EventObjects.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/FBitsDefinition.h"
#include "sheets/SheetContext.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/PopupPlacement.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kButtonMargin = 4;
constexpr int kInitialLabel = 1;

} // namespace

cuiFBitsR::cuiFBitsR(const Request& request, cuiGrid& ownerGrid, const SheetContext& context, cmcEvMan& bus)
    : QDialog(ownerGrid.window(), Qt::Popup | Qt::FramelessWindowHint), ownerGrid_(&ownerGrid),
      ownerToken_(&ownerGrid.Geometry()), bus_(bus), editor_(request.opener, request.setup, bus)
{
    setWindowTitle(ownerGrid.window()->windowTitle());
    cmcGTex* table = &context.mainTexts;
    std::string key = request.sheetKey;
    // No sheet key: a table of its own is generated from the setup's first, last and heading kind,
    // and the sheet is read from it under kFBitsSheetKey.
    if (key.empty()) {
        ownTable_ = std::make_unique<cmcGTex>();
        ownTable_->SetTable(FBitsDefinition(request.setup.first, request.setup.last, request.setup.headingKind));
        table = ownTable_.get();
        key = kFBitsSheetKey;
    }
    auto sheet = std::make_unique<cuiSheet>(context, *table, key, &request.opener, kInitialLabel, 0);
    // Every cell notification of the sheet goes to the editor, so ticking a cell changes the
    // editor's state and, through onOkEnabled, the OK button.
    sheet->SetNotify([this](cmcCellCapsule& capsule, CellNotify notify) { return editor_.CellProc(capsule, notify); });

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* bevel = new QFrame(this);
    bevel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    outer->addWidget(bevel);
    auto* inner = new QVBoxLayout(bevel);
    // Margins equal to the frame width keep the view inside the bevel's lines.
    inner->setContentsMargins(bevel->frameWidth(), bevel->frameWidth(), bevel->frameWidth(), bevel->frameWidth());
    inner->setSpacing(0);
    view_ = new SheetView(std::move(sheet), bus, bevel);
    inner->addWidget(view_, 1);
    inner->addWidget(BuildButtonRow(context.mainTexts));
    // The grid would take Enter and Escape as the cell's keys; they are the buttons'.
    view_->Grid().installEventFilter(this);
    editor_.onOkEnabled = [this](bool enabled) { ok_->setEnabled(enabled); };
    // Sets OK from the editor's present state; the hook above carries later changes.
    ok_->setEnabled(editor_.OkEnabled());

    // Needs the view and the button row already in the layout, since it measures the whole window;
    // it runs before show() so the window appears at its final size and place.
    FitAndPlace(*request.opener.Rect);
    show();
    view_->Grid().setFocus(Qt::PopupFocusReason);
    bus_.AddListener<&cuiFBitsR::OnEvent>(this);
}

cuiFBitsR::~cuiFBitsR() { bus_.RemoveListener<&cuiFBitsR::OnEvent>(this); }

QWidget* cuiFBitsR::BuildButtonRow(cmcGTex& texts)
{
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    layout->addStretch(1);
    ok_ = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 0)), row);
    cancel_ = new QPushButton(QString::fromStdString(texts.GetLine("GI_AppInd_Button_OkCancel", 1)), row);
    // Default button, so Return clicks it when focus is on the buttons rather than on the grid.
    ok_->setDefault(true);
    layout->addWidget(ok_);
    layout->addWidget(cancel_);
    connect(ok_, &QPushButton::clicked, this, &cuiFBitsR::Accept);
    connect(cancel_, &QPushButton::clicked, this, &cuiFBitsR::Cancel);
    return row;
}

// The window is the sheet's whole size and the buttons, or the work area's size with
// scroll bars when the sheet is larger.
void cuiFBitsR::FitAndPlace(CellRect cell)
{
    const Rect cellOnScreen = ownerGrid_->ToScreen(cell);
    const Rect workArea = platform::GetWorkAreaOfRect(cellOnScreen);
    cuiGrid& grid = view_->Grid();
    // Scroll bars are off while measuring, so the layout's minimum holds the whole sheet without
    // them.
    grid.SetScrollBars(false);
    grid.setMinimumSize(view_->Sheet().GetTotalWidth(), view_->Sheet().GetTotalHeight());
    // The least the layout allows is the whole sheet, the bevel and the buttons; the
    // grid's own preferred size would leave empty rows below the ticks.
    layout()->activate();
    QSize size = minimumSizeHint();
    // Too large for the work area: scroll bars on, the grid's minimum dropped and the size
    // clipped, e.g. 900 by 700 in a 1280 by 650 area becomes 900 by 650.
    if (size.width() > workArea.width || size.height() > workArea.height) {
        grid.SetScrollBars(true);
        grid.setMinimumSize(0, 0);
        size = size.boundedTo(QSize(workArea.width, workArea.height));
    }
    resize(size);
    // After the resize, so the sheet shows its top-left cell in the final size.
    view_->Sheet().ScrollHome();
    // Placed with the final width and height, beside the cell inside the same work area.
    const Rect placed = PlaceBesideCell(cellOnScreen, workArea, width(), height());
    move(placed.left, placed.top);
}

void cuiFBitsR::Accept()
{
    // Once the opener's grid is gone its capsule points nowhere: nothing may answer.
    if (ownerGrid_)
        editor_.Apply();
    Release();
}

void cuiFBitsR::CloseApplying()
{
    if (ownerGrid_)
        editor_.Close();
    Release();
}

void cuiFBitsR::Cancel()
{
    // Cancelling does not need the opener's grid, so it runs unconditionally.
    editor_.Cancel();
    Release();
}

void cuiFBitsR::reject() { Cancel(); }

void cuiFBitsR::Release()
{
    // Later events, such as a deactivation or a bus event after the first ending, can reach here
    // again and must do nothing.
    if (released_)
        return;
    released_ = true;
    editor_.Cancel(); // whatever has not applied by now never will
    bus_.RemoveListener<&cuiFBitsR::OnEvent>(this);
    hide();
    // Deleted later, not now: Release runs inside this window's own handlers and after the
    // opener's cell procedure.
    deleteLater();
}

void cuiFBitsR::OnEvent(const cmcEvent& event)
{
    // End editing applies; any other event cancels only when it names the opening sheet's token.
    if (event.Id == EV_EndEditing)
        CloseApplying();
    else if (IsObjectClosing(event, ownerToken_))
        Cancel();
}

bool cuiFBitsR::event(QEvent* event)
{
    // Losing activation applies, and the event still gets its normal handling.
    if (event->type() == QEvent::WindowDeactivate)
        CloseApplying();
    return QDialog::event(event);
}

bool cuiFBitsR::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consumed so the grid never takes Escape as a cell key.
        if (key == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter is consumed even when OK is disabled, so it never reaches the grid.
            if (ok_->isEnabled())
                ok_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A click outside closes a pop-up window: it applies like any close without a button.
void cuiFBitsR::closeEvent(QCloseEvent* event)
{
    // Ignored so the toolkit does not close the window itself; Release hides it and schedules its
    // deletion.
    event->ignore();
    CloseApplying();
}
