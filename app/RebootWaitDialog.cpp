/*
 * A countdown dialog. The constructor lays out the icon, the plain-text message and the button,
 * shows the full count, then starts a timer task every kTickMs with OnTick as its callback. Each
 * tick rewrites the message, and the last tick accepts. Every way of closing reaches the finished
 * handler, which stops the task and calls done.
 */
#include "app/RebootWaitDialog.h"

#include "foundation/SafeFormat.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

RebootWaitDialog::RebootWaitDialog(QWidget* owner, const MainView::RebootWait& wait, std::function<void()> done)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      format_(QString::fromStdString(wait.messageFormat)),
      seconds_(wait.seconds),
      message_(new QLabel(this)),
      button_(new QPushButton(QString::fromStdString(wait.button), this)),
      task_(cmcTask::Create())
{
    setWindowTitle(QString::fromStdString(wait.title));
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* icon = new QLabel(this);
    const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(side, side));
    message_->setTextFormat(Qt::PlainText);
    auto* text = new QHBoxLayout;
    text->addWidget(icon, 0, Qt::AlignTop);
    text->addWidget(message_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button_);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text);
    layout->addLayout(buttons);
    button_->setDefault(true);
    // The button rejects, so it closes through the same finished handler as the count's accept.
    connect(button_, &QPushButton::clicked, this, &QDialog::reject);
    // Closed by the count, the button, Escape or the window manager: the read goes on once.
    connect(this, &QDialog::finished, this, [this, done = std::move(done)] {
        task_->Stop();
        if (done)
            done();
    });

    // The whole time shows before the first tick.
    ShowSecondsLeft();
    adjustSize();
    if (owner)
        platform::CenterFormOnForm(*this, *owner);
    task_->SetCallback<&RebootWaitDialog::OnTick>(this);
    task_->Start(kTickMs);
}

void RebootWaitDialog::ShowSecondsLeft()
{
    // The format gets the seconds as its one argument.
    message_->setText(
        QString::fromStdString(SafeFormat(format_.toStdString(), {static_cast<long long>(seconds_)})));
}

void RebootWaitDialog::OnTick()
{
    // Example: from 3, the ticks show 2 and then 1, and the third tick reaches 0, shows 0 and
    // accepts. A start at 0 becomes -1 on the first tick, is clamped back to 0 and closes at once.
    if (--seconds_ > 0) {
        ShowSecondsLeft();
        return;
    }
    seconds_ = 0;
    ShowSecondsLeft();
    accept();
}
