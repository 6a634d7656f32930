#pragma once
#include <QDialog>
#include <QPointer>

#include <string>

class QPushButton;
class SheetView;
class cmcEvMan;
class cuiMain;
struct cmcEvent;

// The image hex-dump window: the current image as a sheet of 16 bytes a row, each byte
// marked where it differs from the comparison image, beside the main window, which stays
// usable. Set Comp takes the current image as the new base; Redraw tells every view that
// the document changed. Event 23 repaints the cells, event 24 moves the cursor to the
// byte of an image address.
//
// Closing it (Close, Escape, the close box) deletes it once control is back in the event
// loop; several may be open at once.
class cuiEeDebugWin final : public QDialog {
    Q_OBJECT

public:
    cuiEeDebugWin(QWidget& owner, cuiMain& controller, const std::string& caption, const std::string& sheetKey);
    ~cuiEeDebugWin() override;

    SheetView& View() const { return *view_; }
    QPushButton* CloseButton() const { return closeButton_; }
    QPushButton* SetCompButton() const { return setCompButton_; }
    QPushButton* RedrawButton() const { return redrawButton_; }

    void SetCompClick();
    void RedrawClick();
    // Repaints every cell: the image or the base changed.
    void RefreshAll();
    // Moves the cursor to the byte of `address`; an address outside the image does
    // nothing, as its row is not in the sheet.
    void GoTo(intptr_t address);

    // The grid cell of an image address: three header rows, the address column and two
    // spacers, then a byte cell and a spacer per byte.
    static int ColumnOf(intptr_t address) { return kFirstByteCol + 2 * static_cast<int>(address % 16); }
    static int RowOf(intptr_t address) { return kFirstRow + static_cast<int>(address / 16); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static constexpr int kFirstByteCol = 3;
    static constexpr int kFirstRow = 3;

    void BuildButtons();
    void FitToSheet(QWidget& owner);
    void OnEvent(const cmcEvent& event);

    cuiMain& controller_;
    cmcEvMan& bus_;
    QPointer<SheetView> view_;
    QPushButton* closeButton_ = nullptr;
    QPushButton* setCompButton_ = nullptr;
    QPushButton* redrawButton_ = nullptr;
};
