/*
 * Builds the read-only text window: an unwrapped text view that takes all spare height, above a
 * row with one close button, then opens it window-modally without blocking.
 */
#include "app/TextWindow.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TextWindow::TextWindow(QWidget& owner, const QString& caption, const QString& text, const QString& button)
    : QDialog(&owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    text_ = new QPlainTextEdit(text, this);
    text_->setReadOnly(true);
    text_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(text_, 1);
    auto* row = new QHBoxLayout();
    // The stretch pushes the button to the right.
    row->addStretch(1);
    auto* close = new QPushButton(button, this);
    row->addWidget(close);
    layout->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(360, 300);
    // open() returns at once, and the dialog deletes itself when closed.
    open();
}
