#include "app/cuiInformation.h"

#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/cuiGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

cuiInformation::cuiInformation(QWidget& owner, const QString& caption, std::unique_ptr<cuiSheet> sheet,
                               cmcEvMan& bus, const QString& okText)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      owner_(&owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new SheetView(std::move(sheet), bus, this);
    layout->addWidget(view_, 1);
    layout->addWidget(BuildButtonRow(okText));
    // The grid would take Enter and Escape as the cell's keys; they are the button's.
    view_->Grid().installEventFilter(this);
    FitToSheet();
    // Near its place from the start; corrected for the frame once shown.
    platform::CenterFormOnForm(*this, owner);
}

QWidget* cuiInformation::BuildButtonRow(const QString& okText)
{
    buttonRow_ = new QWidget(this);
    auto* row = new QHBoxLayout(buttonRow_);
    row->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    row->addStretch(1);
    ok_ = new QPushButton(okText, buttonRow_);
    ok_->setDefault(true);
    row->addWidget(ok_);
    row->addStretch(1);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    return buttonRow_;
}

// The grid takes the whole sheet, however large: the texts the cell procedure gives are
// measured first, so no value is cut short. The dialog is the sheet's panel and the
// button row, and no larger.
void cuiInformation::FitToSheet()
{
    cuiSheet& sheet = view_->Sheet();
    GridGeometry& geometry = sheet.Grid();
    for (int col = 0; col < geometry.ColCount(); ++col) {
        // Fitting only widens: a text the procedure does not give (a caption) keeps the
        // width the build measured, and a hidden column stays hidden.
        const int built = geometry.ColWidth(col);
        if (built == 0)
            continue;
        sheet.AutoFitColumn(col);
        geometry.SetColWidth(col, std::max(built, geometry.ColWidth(col)));
    }
    cuiGrid& grid = view_->Grid();
    grid.SetScrollBars(false);
    grid.setMinimumSize(sheet.GetTotalWidth(), sheet.GetTotalHeight());
    const QSize panel = view_->minimumSizeHint();
    const QSize row = buttonRow_->sizeHint();
    setFixedSize(std::max(panel.width(), row.width()), panel.height() + row.height());
}

bool cuiInformation::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            ok_->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Placed again once shown: the frame around the window is known only then, and it is the
// frame that is centred and kept in the work area.
void cuiInformation::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (placed_ || !owner_)
        return;
    placed_ = true;
    platform::CenterFormOnForm(*this, *owner_);
}
