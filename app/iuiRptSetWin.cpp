#include "app/iuiRptSetWin.h"

#include "app/ChooserPopups.h"
#include "app/cuiMain.h"
#include "foundation/EventIds.h"
#include "foundation/FontSpec.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "platform/qt/QtFontSpec.h"
#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "sheets/widgets/cuiGrid.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int kTitleStripHeight = 24;
constexpr int kTitleLabelWidth = 70;
constexpr uint32_t kTitleStripColour = 0x808000; // blue-green-red: teal

QString Text(const char* key, int variant)
{
    return QString::fromStdString(GTexService::Current().GetLine(key, variant));
}

// The rectangle of the opening cell on the screen; the owner's frame when the request
// carries none or names no grid on the screen (a request made by a program, not by a
// cell). The request names its grid only by a token, found among the live grids.
Rect OpenerRect(const cmcCellCapsule& request, const QWidget& owner)
{
    const cuiGrid* grid = OpenerGrid(request);
    return request.Rect && grid ? grid->ToScreen(*request.Rect) : FrameRect(owner);
}

} // namespace

iuiRptSetWin::iuiRptSetWin(QWidget& owner, cuiMain& controller, const std::string& caption, std::string sheetKey,
                           const cmcCellCapsule& request)
    : SheetToolWindow(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint,
                      controller, caption, std::move(sheetKey)),
      opener_(request)
{
    // The sheet's cells reach the opening cell through this copy, never into the
    // opening sheet, which may be rebuilt while the window is open.
    if (request.Cell) {
        openerCell_.Assign(*request.Cell);
        openerCell_.Parent = nullptr;
    }
    opener_.Cell = request.Cell ? &openerCell_ : nullptr;
    opener_.OwnerCapsule = nullptr;
    opener_.OnChange = nullptr;
    opener_.OnEditor = nullptr;
    opener_.Canvas = nullptr;
    const Rect workArea = platform::GetWorkAreaOfRect(OpenerRect(request, owner));

    Layout().addWidget(BuildTitleStrip());
    AddSheetPanel();
    BuildButtons(Layout());

    ShowSheet(Controller().MakeRepeaterSheet(Name(), opener_, std::nullopt));
    Place(workArea);
    SaveWindowPos(true);
    Bus().Send(EV_RefreshBankSheet);

    Controller().HoldInteractionLock();
    holdsLock_ = true;
    ShowWithFocus();
    Bus().Send(EV_UiStateChanged);
    Listen();
}

// A window that went some other way still leaves the main window usable.
iuiRptSetWin::~iuiRptSetWin() { EndWindow(); }

void iuiRptSetWin::Ended(bool closedOtherwise)
{
    if (closedOtherwise)
        Bus().Send(EV_UiStateChanged);
}

// A teal strip over the sheet: the sheet's name in its own font, and a sample area that
// shows nothing of its own.
QWidget* iuiRptSetWin::BuildTitleStrip()
{
    auto* strip = new QFrame(this);
    strip->setFixedHeight(kTitleStripHeight);
    strip->setAutoFillBackground(true);
    QPalette look = strip->palette();
    look.setColor(QPalette::Window, platform::ToQColor(kTitleStripColour, look));
    strip->setPalette(look);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* label = new QLabel(Text("GI_AppInd_ChTextSheet", 0), strip);
    label->setFixedWidth(kTitleLabelWidth);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FontSpec font;
    ParseFontSpec(GTexService::Current().GetLine("GI_AppInd_chSheet_Usable_Font", 0), font);
    label->setFont(platform::ToQFont(font));
    QPalette labelLook = label->palette();
    labelLook.setColor(QPalette::WindowText, platform::ToQColor(font.colour, labelLook));
    label->setPalette(labelLook);
    row->addWidget(label);
    row->addWidget(new QWidget(strip), 1); // the sample area
    titleStrip_ = strip;
    return strip;
}

// Enter in the sheet must never close the window by accident, so no button is a default
// button.
void iuiRptSetWin::BuildButtons(QVBoxLayout& layout)
{
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    cancelButton_ = new QPushButton(Text("GI_AppInd_Button_OkCancel", 1), this);
    okButton_ = new QPushButton(Text("GI_AppInd_Button_OkCancel", 0), this);
    loadButton_ = new QPushButton(Text("GI_AppInd_Button_LoadSave", 0), this);
    saveButton_ = new QPushButton(Text("GI_AppInd_Button_LoadSave", 1), this);
    for (QPushButton* button : {cancelButton_, okButton_, loadButton_, saveButton_}) {
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    layout.addLayout(row);
    connect(cancelButton_, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(loadButton_, &QPushButton::clicked, this, [this] { Controller().OpenRepeaterFileDialog(); });
    connect(saveButton_, &QPushButton::clicked, this, [this] { Controller().SaveRepeaterFileDialog(); });
}

void iuiRptSetWin::ReleaseHold()
{
    if (std::exchange(holdsLock_, false))
        Controller().ReleaseInteractionLock();
}

void iuiRptSetWin::CancelClick()
{
    if (CanCloseNow())
        CloseWindow();
}

void iuiRptSetWin::OnWindowEvent(const cmcEvent& event)
{
    switch (event.Id) {
    case EV_EndEditing:
        CloseWindow();
        break;
    case EV_RefreshRepeaterWindow:
        RefreshCells();
        break;
    default:
        break;
    }
}
