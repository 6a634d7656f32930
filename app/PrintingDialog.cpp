#include "app/PrintingDialog.h"

#include "platform/qt/QtWindowPlacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <cmath>

PrintingDialog::PrintingDialog(QWidget* owner, const QString& caption, const QString& label, const QString& button,
                               std::function<void()> abort)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      label_(new QLabel(label, this)),
      button_(new QPushButton(button, this))
{
    setWindowTitle(caption);
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, std::move(abort));

    // Sized from the label: the button 1.2 label widths, the window two label widths
    // and three label-and-button heights; the label centred two label heights down,
    // the button centred one and a half button heights above the bottom.
    label_->adjustSize();
    const int labelWidth = label_->width();
    const int labelHeight = label_->height();
    const int buttonWidth = static_cast<int>(std::lround(labelWidth * 1.2));
    const int buttonHeight = button_->sizeHint().height();
    button_->resize(std::max(buttonWidth, button_->sizeHint().width()), buttonHeight);
    setFixedSize(2 * labelWidth, 3 * (labelHeight + buttonHeight));
    label_->move((width() - labelWidth) / 2, 2 * labelHeight);
    button_->move((width() - button_->width()) / 2,
                  height() - static_cast<int>(std::lround(1.5 * buttonHeight)));
    if (owner)
        platform::CenterFormOnForm(*this, *owner);
}

void PrintingDialog::closeEvent(QCloseEvent* event) { event->ignore(); }
