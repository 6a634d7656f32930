/*
 * Builds the entry dialog from a request. The constructor applies the title, starting text, length
 * limit and masking. BuildLayout then sizes everything from the font's line height and stacks the
 * notice, the edit, the optional extras and the button row. BuildExtras adds the live description,
 * which Describe refreshes on every edit, and the pick list, whose rows copy their value into the
 * edit. accept consults the request's check before closing.
 */
#include "platform/qt/QtEntryDialog.h"

#include "platform/qt/QtWindowPlacement.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace platform {
QtEntryDialog::QtEntryDialog(Prompter::EntryRequest request, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint),
      request_(std::move(request)), edit_(new QLineEdit(this))
{
    setWindowTitle(QString::fromStdString(request_.title));
    edit_->setText(QString::fromStdString(request_.text));
    // A limit of zero or less leaves the line edit's own maximum in place.
    if (request_.maxLength > 0)
        edit_->setMaxLength(request_.maxLength);
    if (request_.masked) {
        edit_->setEchoMode(QLineEdit::Password);
        // The same mark on every desktop style, as the notices describe it.
        edit_->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    }
    edit_->selectAll();
    BuildLayout();
    // Centring needs an owner, and it centres over the owner's top-level window rather than over
    // the owner widget itself.
    if (owner)
        CenterFormOnForm(*this, *owner->window());
}

void QtEntryDialog::BuildLayout()
{
    const QFontMetrics metrics(font());
    // Buttons are two text lines tall and the gap is half that: with a 16-pixel line, the buttons
    // are 32 pixels tall and the margins and spacing 16.
    const int buttonHeight = 2 * metrics.height();
    const int gap = buttonHeight / 2;

    auto* notice = new QLabel(QString::fromStdString(request_.notice), this);
    notice->setTextFormat(Qt::PlainText);
    // The edit is as wide as the rendered sample text; with no sample, the layout chooses its
    // width.
    if (!request_.widthSample.empty())
        edit_->setFixedWidth(metrics.horizontalAdvance(QString::fromStdString(request_.widthSample)));

    auto* ok = new QPushButton(QString::fromStdString(request_.okCaption), this);
    auto* cancel = new QPushButton(QString::fromStdString(request_.cancelCaption), this);
    // Both buttons share one width: the wider of their natural widths, or the width of the given
    // sample text.
    const int buttonWidth = request_.buttonWidthSample.empty()
                                ? std::max(ok->sizeHint().width(), cancel->sizeHint().width())
                                : metrics.horizontalAdvance(QString::fromStdString(request_.buttonWidthSample));
    for (QPushButton* button : {ok, cancel})
        button->setFixedSize(buttonWidth, buttonHeight);
    // OK is the default, so Enter in the edit goes through accept and the request's check.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QtEntryDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QtEntryDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(gap);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(gap, gap, gap, gap);
    column->addWidget(notice);
    column->addWidget(edit_, 0, Qt::AlignLeft);
    BuildExtras(*column);
    column->addSpacing(gap / 2);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    edit_->setFocus();
}

void QtEntryDialog::BuildExtras(QVBoxLayout& column)
{
    if (request_.describe) {
        description_ = new QLabel(this);
        description_->setTextFormat(Qt::PlainText);
        column.addWidget(description_);
        connect(edit_, &QLineEdit::textChanged, this, &QtEntryDialog::Describe);
        // This runs once now so the line matches the starting text before anything is typed.
        Describe();
    }
    if (request_.choices.empty())
        return;
    auto* heading = new QLabel(QString::fromStdString(request_.choicesHeading), this);
    heading->setTextFormat(Qt::PlainText);
    column.addWidget(heading);
    choices_ = new QListWidget(this);
    for (const Prompter::EntryChoice& choice : request_.choices) {
        auto* row = new QListWidgetItem(QString::fromStdString(choice.text), choices_);
        row->setData(Qt::UserRole, QString::fromStdString(choice.value));
        if (choice.value.empty())
            row->setFlags(Qt::ItemIsEnabled); // informs only: nothing to pick
    }
    // Wide enough for the longest row: the rows name whole device paths.
    choices_->setMinimumWidth(choices_->sizeHintForColumn(0) + 2 * choices_->frameWidth() + 4);
    // The list is tall enough for every row plus one spare row, measured from the first row: three
    // rows of 18 pixels give 72 pixels plus the frame.
    choices_->setFixedHeight(static_cast<int>(request_.choices.size() + 1) * choices_->sizeHintForRow(0) +
                             2 * choices_->frameWidth());
    // Clicking or activating a row copies its value into the edit; informational rows carry an
    // empty value and change nothing.
    const auto pick = [this](QListWidgetItem* row) {
        const QString value = row->data(Qt::UserRole).toString();
        if (!value.isEmpty())
            edit_->setText(value);
    };
    connect(choices_, &QListWidget::itemClicked, this, pick);
    connect(choices_, &QListWidget::itemActivated, this, pick);
    column.addWidget(choices_);
}

void QtEntryDialog::Describe()
{
    description_->setText(QString::fromStdString(request_.describe(Text())));
}

std::string QtEntryDialog::Text() const { return edit_->text().toStdString(); }

void QtEntryDialog::accept()
{
    // A refused text keeps the dialog open: the check has said why over it.
    if (!request_.accept || request_.accept(Text()))
        QDialog::accept();
}

} // namespace platform
