/*
 * Builds a top-level log window over an owner widget, sized from the owner's frame and centred on
 * it, then subscribes to the current event bus. Each debug-line event appends one unwrapped line
 * to a read-only text edit. The destructor unsubscribes.
 */
#include "app/cuiDebugWin.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kMinimumWidth = 300;

} // namespace

cuiDebugWin::cuiDebugWin(QWidget& owner) : QWidget(&owner, Qt::Window), bus_(EvManService::Current())
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Free Debug Window"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    log_ = new QPlainTextEdit(this);
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setReadOnly(true); // a log; its text can still be selected and copied
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(log_);

    // For an owner frame 1000 wide this gives 600; for one 400 wide the 240 is raised to the 300
    // minimum.
    resize(std::max(kMinimumWidth, owner.frameGeometry().width() * 6 / 10),
           HeightFor(owner.frameGeometry().height()));
    platform::CenterFormOnForm(*this, owner);
    show();
    bus_.AddListener<&cuiDebugWin::OnEvent>(this);
}

// Delete-on-close runs this, so the bus stops calling a window that is gone.
cuiDebugWin::~cuiDebugWin() { bus_.RemoveListener<&cuiDebugWin::OnEvent>(this); }

int cuiDebugWin::HeightFor(int ownerHeight) { return std::max(kMinimumHeight, ownerHeight * 8 / 10); }

void cuiDebugWin::OnEvent(const cmcEvent& event)
{
    if (event.Id != EV_DebugLine || log_->textCursor().hasSelection())
        return;
    log_->appendPlainText(QString::fromStdString(event.Text()));
}
