#include "sheets/widgets/SheetView.h"

#include "foundation/cmcEvMan.h"
#include "platform/qt/QtFontSpec.h"
#include "platform/qt/QtPainter.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/AccessPictures.h"
#include "sheets/widgets/SheetImageList.h"
#include "sheets/widgets/TitleLabel.h"
#include "sheets/widgets/cuiMenu.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>
#include <utility>

namespace {

constexpr int kEditorMaxLength = 1024;

struct KeyCode {
    int qtKey;
    int virtualKey;
};

// Qt's keys and the virtual-key codes the cell cases compare commands with.
constexpr std::array kKeyTable{
    KeyCode{Qt::Key_Backspace, kVkBack}, KeyCode{Qt::Key_Return, kVkReturn},   KeyCode{Qt::Key_Enter, kVkReturn},
    KeyCode{Qt::Key_Escape, kVkEscape},  KeyCode{Qt::Key_Space, kVkSpace},     KeyCode{Qt::Key_PageUp, kVkPrior},
    KeyCode{Qt::Key_PageDown, kVkNext},  KeyCode{Qt::Key_End, kVkEnd},         KeyCode{Qt::Key_Home, kVkHome},
    KeyCode{Qt::Key_Left, kVkLeft},      KeyCode{Qt::Key_Up, kVkUp},           KeyCode{Qt::Key_Right, kVkRight},
    KeyCode{Qt::Key_Down, kVkDown},      KeyCode{Qt::Key_F1, kVkF1},           KeyCode{Qt::Key_F2, kVkF1 + 1},
    KeyCode{Qt::Key_F3, kVkF1 + 2},      KeyCode{Qt::Key_F4, kVkF1 + 3},       KeyCode{Qt::Key_F5, kVkF1 + 4},
    KeyCode{Qt::Key_F6, kVkF1 + 5},      KeyCode{Qt::Key_F7, kVkF1 + 6},       KeyCode{Qt::Key_F8, kVkF1 + 7},
    KeyCode{Qt::Key_F9, kVkF1 + 8},      KeyCode{Qt::Key_F10, kVkF1 + 9},      KeyCode{Qt::Key_F11, kVkF1 + 10},
    KeyCode{Qt::Key_F12, kVkF12},
};

SheetButton ButtonOf(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        return SheetButton::Right;
    return button == Qt::MiddleButton ? SheetButton::Middle : SheetButton::Left;
}

QPoint PositionOf(const QMouseEvent& event) { return event.position().toPoint(); }

// Alt and Super combinations are the window's, for its menus' access keys and its
// shortcuts: one that none of them took is dropped, never typed into a cell. AltGr,
// which types characters on many keyboards, is not Alt here.
bool HeldForTheWindow(const QKeyEvent& event)
{
    return (event.modifiers() & (Qt::AltModifier | Qt::MetaModifier)) != 0;
}

} // namespace

int SheetView::VirtualKeyOf(int qtKey)
{
    for (const KeyCode& code : kKeyTable)
        if (code.qtKey == qtKey)
            return code.virtualKey;
    return 0;
}

int SheetView::CharacterOf(const QKeyEvent& event)
{
    const int virtualKey = VirtualKeyOf(event.key());
    if (virtualKey == kVkBack || virtualKey == kVkReturn || virtualKey == kVkEscape || virtualKey == kVkSpace)
        return virtualKey;
    const QString text = event.text();
    if (text.size() == 1 && text[0].unicode() >= 1 && text[0].unicode() <= 127)
        return text[0].unicode();
    return 0;
}

// One printable character outside ASCII, typed without Ctrl (AltGr types such
// characters on many keyboards): the cell may take it as text.
std::optional<std::string> SheetView::WideCharacterOf(const QKeyEvent& event)
{
    const QString text = event.text();
    const bool ctrl = (event.modifiers() & Qt::ControlModifier) && !(event.modifiers() & Qt::AltModifier);
    if (ctrl || text.isEmpty() || text.toUcs4().size() != 1)
        return std::nullopt;
    const char32_t code = text.toUcs4().front();
    if (code < 0x80 || !QChar::isPrint(code))
        return std::nullopt;
    return text.toStdString();
}

SheetView::SheetView(std::unique_ptr<cuiSheet> sheet, cmcEvMan& bus, QWidget* parent)
    : QWidget(parent), sheet_(std::move(sheet)), bus_(bus)
{
    sheet_->Build();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildTitle();
    BuildMainPanel();
    HookGrid();
    sheet_->Show(*this, bus);
}

// The grid, its editor and the pop-up menu go before the sheet their hooks reach.
SheetView::~SheetView()
{
    popupMenu_.reset();
    popupMenuWidget_.reset();
    delete grid_;
    grid_ = nullptr;
    editor_ = nullptr;
}

void SheetView::BuildTitle()
{
    const SheetStyle& style = sheet_->Style();
    if (!style.Title)
        return;
    titlePanel_ = new QFrame(this);
    titlePanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    titlePanel_->setLineWidth(2);
    titlePanel_->setAutoFillBackground(true);
    QPalette palette = titlePanel_->palette();
    palette.setColor(QPalette::Window, platform::ToQColor(style.TitleColour, palette));
    titlePanel_->setPalette(palette);
    auto* label = new ::TitleLabel(QString::fromStdString(*style.Title), titlePanel_);
    label->afterPaint = [this, label](QPainter& qpainter) {
        platform::QtPainter painter(qpainter, label->palette(), Pictures());
        sheet_->DrawOverTitle(painter, label->fontMetrics().horizontalAdvance(label->text()), label->height());
    };
    titleLabel_ = label;
    titleLabel_->setTextFormat(Qt::PlainText);
    titleLabel_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (style.TitleFont)
        titleLabel_->setFont(platform::ToQFont(*style.TitleFont));
    auto* layout = new QVBoxLayout(titlePanel_);
    layout->setContentsMargins(titlePanel_->frameWidth() + 2, 0, 0, 0);
    layout->addWidget(titleLabel_);
    titlePanel_->setFixedHeight(QFontMetrics(titleLabel_->font()).height() + titlePanel_->frameWidth() + 8);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(titlePanel_);
}

// The pictures cells draw: the marks from the sheets' image list, the access icons by id.
platform::QtPainter::Pictures SheetView::Pictures() const
{
    return {.listImage = [this](int index) { return SheetImageService::Current().Image(index, devicePixelRatioF()); },
            .picture = &AccessPicturePixmap};
}

void SheetView::BuildMainPanel()
{
    mainPanel_ = new QFrame(this);
    auto* layout = new QVBoxLayout(mainPanel_);
    layout->setSpacing(0);
    if (sheet_->IsPopup()) {
        mainPanel_->setFrameStyle(QFrame::Panel | QFrame::Raised);
        mainPanel_->setLineWidth(1);
        layout->setContentsMargins(3, 3, 3, 3); // the frame and a border of 2
    } else {
        mainPanel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        mainPanel_->setLineWidth(2);
        layout->setContentsMargins(2, 2, 2, 2);
    }
    grid_ = new cuiGrid(sheet_->Grid(), mainPanel_);
    grid_->setFrameShape(QFrame::NoFrame);
    grid_->SetColSizing(sheet_->Style().Has(kSheetColSizing));
    grid_->SetGridColour(sheet_->DefaultCell().Color);
    grid_->SetPictures(Pictures());
    layout->addWidget(grid_);
    static_cast<QVBoxLayout*>(this->layout())->addWidget(mainPanel_, 1);

    editor_ = new QLineEdit(grid_->viewport());
    editor_->setFrame(false);
    editor_->setMaxLength(kEditorMaxLength);
    editor_->hide();
    editor_->installEventFilter(this);
    connect(editor_, &QLineEdit::textEdited, this,
            [this](const QString& text) { sheet_->Editor().TextChanged(text.toStdString()); });
}

void SheetView::HookGrid()
{
    cuiSheet& sheet = *sheet_;
    // The modifiers are taken before the grid acts on an event: a Shift+click
    // chooses its cell inside the grid's own handling.
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->onDrawCell = [&sheet](int col, int row, const CellRect& rect, platform::Painter& painter) {
        sheet.DrawCell(col, row, rect, painter);
    };
    grid_->onSelectCell = [&sheet](int col, int row, bool& canSelect) { sheet.GridSelectCell(col, row, canSelect); };
    grid_->onColWidthsChanged = [&sheet] { sheet.ColWidthsChanged(); };
    grid_->onTimedScroll = [&sheet](int direction) { sheet.ArrowMove(direction); };
    grid_->onClientResized = [&sheet] { sheet.ClientResized(); };
    grid_->onFocus = [&sheet] { sheet.GridEnter(); };
    grid_->onKillFocus = [&sheet] { sheet.GridExit(); };
    grid_->onKeyDown = [this](QKeyEvent& event) { return GridKey(event); };
    grid_->onMouseDown = [&sheet](QMouseEvent& event) {
        sheet.GridMouseDown(ButtonOf(event.button()), PositionOf(event).x(), PositionOf(event).y());
    };
    grid_->onMouseUp = [&sheet](QMouseEvent& event) {
        sheet.GridMouseUp(ButtonOf(event.button()), PositionOf(event).x(), PositionOf(event).y());
    };
    grid_->onMouseMove = [&sheet](QMouseEvent& event) {
        sheet.GridMouseMove(PositionOf(event).x(), PositionOf(event).y());
    };
    grid_->onDblClick = [&sheet](QMouseEvent& event) {
        if (event.button() == Qt::LeftButton)
            sheet.GridDblClick(PositionOf(event).x(), PositionOf(event).y());
    };
    grid_->onWheel = [&sheet](QWheelEvent& event) { return sheet.GridWheel(event.angleDelta().y()); };
}

bool SheetView::GridKey(QKeyEvent& event)
{
    if (HeldForTheWindow(event))
        return false;
    if (event.key() == Qt::Key_Menu) {
        sheet_->MenuKey();
        return true;
    }
    const int virtualKey = VirtualKeyOf(event.key());
    const bool ctrlAlone = (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
    if (virtualKey != 0 && sheet_->GridKeyDown(virtualKey, ctrlAlone))
        return true;
    const int character = CharacterOf(event);
    if (character != 0) {
        sheet_->GridKeyPress(character);
        return true;
    }
    if (const std::optional<std::string> wide = WideCharacterOf(event)) {
        sheet_->GridKeyText(*wide);
        return true;
    }
    return false;
}

// Every input that can move the cursor carries the modifiers it came with: a wheel
// turned after Shift+Down was let go must not go on extending the marks.
bool SheetView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress ||
        event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove ||
        event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::Wheel)
        modifiers_ = static_cast<QInputEvent*>(event)->modifiers();
    if (watched == editor_)
        return EditorEvent(*event);
    // The type first: the grid may be on its way out while its viewport's last events pass.
    if (event->type() == QEvent::ToolTip && watched == grid_->viewport())
        return ShowMarkReason(static_cast<QHelpEvent&>(*event));
    return QWidget::eventFilter(watched, event);
}

// A warning or error mark tells its reason where the mouse rests on its cell.
bool SheetView::ShowMarkReason(const QHelpEvent& event)
{
    const std::string reason = sheet_->MarkReasonAt(event.pos().x(), event.pos().y());
    if (reason.empty())
        QToolTip::hideText();
    else
        QToolTip::showText(event.globalPos(), QString::fromStdString(reason), grid_->viewport());
    return true;
}

// The editor's own keys go to the sheet; leaving it commits.
bool SheetView::EditorEvent(QEvent& event)
{
    if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<QKeyEvent&>(event);
        const int virtualKey = VirtualKeyOf(key.key());
        switch (virtualKey) {
        case kVkEscape:
        case kVkReturn:
        case kVkUp:
        case kVkDown:
        case kVkPrior:
        case kVkNext:
            sheet_->EditorKeyDown(virtualKey);
            return true;
        default:
            // The line edit would type the character of an Alt or Super combination.
            return HeldForTheWindow(key) && !key.text().isEmpty() && key.text().front().isPrint();
        }
    }
    // A pop-up taking the keys is still editing: the editor's own menu (paste, undo)
    // acts on its text, which a commit would have hidden and handed to the cell half typed.
    if (event.type() == QEvent::FocusOut && static_cast<QFocusEvent&>(event).reason() != Qt::PopupFocusReason)
        sheet_->CommitEditor();
    return false;
}

void SheetView::Retire()
{
    sheet_->Retire();
    hide();
    deleteLater();
}

void SheetView::InvalidateCell(int col, int row) { grid_->InvalidateCellAt(col, row); }

void SheetView::InvalidateAll() { grid_->viewport()->update(); }

void SheetView::InvalidateTitle()
{
    if (titleLabel_)
        titleLabel_->update();
}

void SheetView::SetTitleLabel(const std::string& text, uint32_t colour)
{
    if (!titleLabel_)
        return;
    titleLabel_->setText(QString::fromStdString(text));
    QPalette palette = titleLabel_->palette();
    palette.setColor(QPalette::WindowText, platform::ToQColor(colour, palette));
    titleLabel_->setPalette(palette);
    titleLabel_->update();
}

void SheetView::GeometryChanged() { grid_->GeometryChanged(); }

void SheetView::RepaintNow() { grid_->viewport()->repaint(); }

bool SheetView::HasScrollBars() const { return grid_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff; }

bool SheetView::GridHasFocus() const { return grid_ && grid_->hasFocus(); }

void SheetView::FocusGrid() { grid_->setFocus(Qt::OtherFocusReason); }

bool SheetView::ShiftDown() const { return modifiers_.testFlag(Qt::ShiftModifier); }

void SheetView::ShowEditor(const SheetEditorPlacement& placement)
{
    const QFont font = platform::ToQFont(placement.font);
    editor_->setFont(font);
    QRect rect(placement.rect.left, placement.rect.top, placement.rect.right - placement.rect.left,
               placement.rect.bottom - placement.rect.top);
    // A tall cell gets a one-line editor where its text stands.
    const int lineHeight = std::max(editor_->sizeHint().height(), QFontMetrics(font).height() + 2);
    if (rect.height() > lineHeight) {
        if (placement.vertPlacement == 1)
            rect.setTop(rect.top() + (rect.height() - lineHeight) / 2);
        else if (placement.vertPlacement == 2)
            rect.setTop(rect.bottom() - lineHeight);
        rect.setHeight(lineHeight);
    }
    editor_->setGeometry(rect);
    editor_->setMaxLength(placement.maxLength > 0 ? placement.maxLength : kEditorMaxLength);
    editor_->setText(QString::fromStdString(placement.text));
    editor_->setSelection(placement.selStart, placement.selLength);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void SheetView::HideEditor()
{
    if (editor_)
        editor_->hide();
}

bool SheetView::EditorHasFocus() const { return editor_ && editor_->hasFocus(); }

const void* SheetView::PrepareMenu(const std::string& menuName)
{
    if (menuName != popupMenuName_ || !popupMenu_) {
        popupMenu_.reset();
        popupMenuWidget_ = std::make_unique<QMenu>(this);
        // Closing the sheet (event 1 names its grid) drops the main menu's mirror of it.
        popupMenu_ = std::make_unique<cuiMenu>(popupMenuWidget_.get(), sheet_->GridToken(), sheet_->Table(), menuName,
                                               QList<QIcon>{}, bus_);
        popupMenu_->SetClickHandler([this](const cmcCellObj& item) { sheet_->MenuItemClick(item.Label); });
        popupMenu_->Items().SetPopupCell([this] { return sheet_->PopupCell(); });
        popupMenu_->Build();
        popupMenuName_ = menuName;
    }
    return &popupMenu_->Items();
}

void SheetView::PopupMenu(const std::string& menuName, int x, int y)
{
    const QPoint at = grid_->viewport()->mapToGlobal(QPoint(x, y));
    if (onPopupMenu) {
        onPopupMenu(menuName, at);
        return;
    }
    PrepareMenu(menuName);
    popupMenu_->RefreshStates();
    popupMenuWidget_->popup(at); // no event loop of its own
}

void SheetView::ClosePopup()
{
    if (onClosePopup)
        onClosePopup();
    else
        hide();
}
