#pragma once
#include "sheets/widgets/SheetView.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QPushButton;
class cmcEvMan;
class cuiSheet;

// A sheet of information in a dialog with one OK button: sized to show the whole sheet
// without scroll bars, centred over its owner and kept in the work area. It does not
// wait: it is shown and stays until OK, Enter, Escape or its close button, then it
// deletes itself, with the sheet, once control is back in the event loop.
class cuiInformation final : public QDialog {
    Q_OBJECT

public:
    cuiInformation(QWidget& owner, const QString& caption, std::unique_ptr<cuiSheet> sheet, cmcEvMan& bus,
                   const QString& okText);

    SheetView* View() const { return view_; }
    QPushButton* OkButton() const { return ok_; }
    QWidget* ButtonRow() const { return buttonRow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    static constexpr int kButtonMargin = 5;

    QWidget* BuildButtonRow(const QString& okText);
    void FitToSheet();

    QPointer<QWidget> owner_;
    bool placed_ = false;
    QPointer<SheetView> view_;
    QPushButton* ok_ = nullptr; // children: they go with the dialog
    QWidget* buttonRow_ = nullptr;
};
