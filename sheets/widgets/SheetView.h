#pragma once
#include "sheets/SheetDisplay.h"
#include "platform/qt/QtPainter.h"
#include "sheets/widgets/cuiGrid.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFrame;
class QHelpEvent;
class QMenu;
class cuiMenu;
class QLabel;
class QLineEdit;
class cmcEvMan;
class cuiSheet;

// The window of a sheet: an optional title panel over the main panel with the grid.
// It only translates: paint, keys, mouse, wheel, focus and the in-place editor's
// events go to the sheet core, and what the core decides it shows. It owns the sheet.
//
// A sheet may be retired from inside one of its own handlers (a cell that opens
// another sheet, a menu command that changes the model): Retire() takes it out of use
// at once and deletes the view, with the sheet, once control is back in the event loop.
class SheetView final : public QWidget, private SheetDisplay {
    Q_OBJECT

public:
    // Builds the sheet when it is not built yet, and shows it.
    SheetView(std::unique_ptr<cuiSheet> sheet, cmcEvMan& bus, QWidget* parent = nullptr);
    ~SheetView() override;

    // Pops the menu named by the cell's PopupMenu at a screen point. The owner, which
    // has the menus, installs it.
    std::function<void(const std::string& menuName, QPoint globalPosition)> onPopupMenu;
    // A pop-up sheet's choice is made; without a hook the view hides.
    std::function<void()> onClosePopup;

    void Retire();

    cuiSheet& Sheet() { return *sheet_; }
    cuiGrid& Grid() { return *grid_; }
    QLineEdit& Editor() { return *editor_; }
    // Null for a sheet without a title.
    QFrame* TitlePanel() { return titlePanel_; }
    QLabel* TitleLabel() { return titleLabel_; }

    // The one table from the window system's keys to the codes the sheet speaks; 0
    // for a key the sheet does not know.
    static int VirtualKeyOf(int qtKey);
    // The character a key press types: Return, Enter, Backspace, Escape and Space by
    // their key (test and offscreen events carry no text), otherwise one ASCII
    // character of the text; 0 for none.
    static int CharacterOf(const QKeyEvent& event);
    // The character outside ASCII a key press types (UTF-8), when it types one.
    static std::optional<std::string> WideCharacterOf(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::QtPainter::Pictures Pictures() const;
    void BuildTitle();
    void BuildMainPanel();
    void HookGrid();
    bool GridKey(QKeyEvent& event);
    bool EditorEvent(QEvent& event);
    bool ShowMarkReason(const QHelpEvent& event);

    // SheetDisplay
    void InvalidateCell(int col, int row) override;
    void InvalidateAll() override;
    void InvalidateTitle() override;
    void SetTitleLabel(const std::string& text, uint32_t colour) override;
    void GeometryChanged() override;
    void RepaintNow() override;
    bool HasScrollBars() const override;
    bool GridHasFocus() const override;
    void FocusGrid() override;
    bool ShiftDown() const override;
    void ShowEditor(const SheetEditorPlacement& placement) override;
    void HideEditor() override;
    bool EditorHasFocus() const override;
    const void* PrepareMenu(const std::string& menuName) override;
    void PopupMenu(const std::string& menuName, int x, int y) override;
    void ClosePopup() override;

    std::unique_ptr<cuiSheet> sheet_;
    cmcEvMan& bus_;
    // The current cell's pop-up menu, rebuilt when the cell names another.
    std::unique_ptr<QMenu> popupMenuWidget_;
    std::unique_ptr<cuiMenu> popupMenu_;
    std::string popupMenuName_;
    QFrame* titlePanel_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QFrame* mainPanel_ = nullptr;
    cuiGrid* grid_ = nullptr;
    QLineEdit* editor_ = nullptr;
    Qt::KeyboardModifiers modifiers_;
};
