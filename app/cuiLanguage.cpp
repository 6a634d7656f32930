#include "app/cuiLanguage.h"

#include "platform/qt/QtWindowPlacement.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

cuiLanguage::cuiLanguage(QWidget& owner, const Texts& texts, std::unique_ptr<cuiSheet> sheet, cmcEvMan& bus,
                         int32_t& language, std::function<void()> switchLanguage)
    : QDialog(&owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      language_(language), atOpening_(language), switchLanguage_(std::move(switchLanguage))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(texts.title);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new SheetView(std::move(sheet), bus, this);
    layout->addWidget(view_, 1);
    QWidget* panel = BuildButtonPanel(texts);
    layout->addWidget(panel);
    FitToSheet(*panel);
    view_->Grid().installEventFilter(this);
    platform::CenterFormOnForm(*this, owner);
}

QWidget* cuiLanguage::BuildButtonPanel(const Texts& texts)
{
    auto* panel = new QWidget(this);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(kButtonMargin, kButtonMargin, kButtonMargin, kButtonMargin);
    row->setSpacing(kButtonGap);
    row->addStretch(1);
    ok_ = new QPushButton(texts.ok, panel);
    ok_->setDefault(true);
    cancel_ = new QPushButton(texts.cancel, panel);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    return panel;
}

// The client area holds the whole sheet and the button panel below it. The language
// cell's text comes from the cell procedure after the sheet fitted its columns, so the
// last column takes the rest of the panel's width and the language names fit. The
// window is at least as wide as its title, which a narrow title bar would cut.
void cuiLanguage::FitToSheet(QWidget& panel)
{
    GridGeometry& grid = view_->Sheet().Grid();
    int width = 2 * view_->Grid().frameWidth();
    for (int col = 0; col < grid.ColCount(); ++col)
        width += grid.ColWidth(col);
    const int titleWidth = platform::TitleBarWidth(*this);
    const int panelWidth = std::max(panel.sizeHint().width(), titleWidth);
    if (grid.ColCount() > 0 && width < panelWidth) {
        const int last = grid.ColCount() - 1;
        grid.SetColWidth(last, grid.ColWidth(last) + panelWidth - width);
        width = panelWidth;
    }
    // The grid's frame and its lines between the rows come on top of the rows.
    int sheetHeight = 2 * view_->Grid().frameWidth();
    for (int row = 0; row < grid.RowCount(); ++row)
        sheetHeight += grid.RowHeight(row) + 1;
    // An explicit minimum replaces the scroll area's own, which is taller than one row;
    // the view's panels around the grid come on top.
    view_->Grid().setMinimumSize(width, sheetHeight);
    resize(view_->minimumSizeHint().width(), view_->minimumSizeHint().height() + panel.sizeHint().height());
}

// The sheet has the focus, and would keep Escape and Enter to itself as any sheet does.
// Escape cancels here. Enter is the one key that opens the list of languages, so the
// first one does; once the list was open, or another language was stepped to, Enter is
// the dialog's OK.
bool cuiLanguage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (listOpened_ || language_ != atOpening_) {
            ok_->click();
            return true;
        }
        listOpened_ = true;
    }
    return QDialog::eventFilter(watched, event);
}

void cuiLanguage::accept()
{
    if (language_ != atOpening_ && switchLanguage_)
        switchLanguage_();
    QDialog::accept();
}

void cuiLanguage::reject()
{
    language_ = atOpening_;
    QDialog::reject();
}
