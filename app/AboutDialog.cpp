/*
 * Builds the modeless About box. The application's window icon sits at the top left beside the
 * selectable label, and one centred default button sits below. The layout fixes the dialog to its
 * contents' size, and the button accepts the dialog, which then deletes itself.
 */
#include "app/AboutDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kIconSide = 48;

} // namespace

AboutDialog::AboutDialog(const QString& caption, const QString& label, const QString& button, QWidget* owner)
    : QDialog(owner), label_(new QLabel(label, this)), button_(new QPushButton(button, this))
{
    // The dialog frees itself once it is closed or accepted, so whoever opens it need not keep or
    // delete it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    setFont(QFont(QStringLiteral("Arial")));
    auto* icon = new QLabel(this);
    icon->setPixmap(QApplication::windowIcon().pixmap(kIconSide, kIconSide));
    icon->setAlignment(Qt::AlignTop);
    // The revision and any contact line can be copied from the box.
    label_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* body = new QHBoxLayout;
    body->addWidget(icon);
    body->addSpacing(12);
    body->addWidget(label_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(button_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized by hand, so a longer label makes
    // the box larger.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Enter presses the close button.
    button_->setDefault(true);
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);
}
