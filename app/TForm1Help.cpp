// The main form's help windows and About dialog.
#include "app/AboutDialog.h"
#include "app/TForm1.h"
#include "app/cuiHtmlHelp.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"
#include "platform/qt/QtWindowPlacement.h"

#include <QCursor>

namespace {

QString Qs(const std::string& text) { return QString::fromStdString(text); }

} // namespace

cuiHtmlHelp& TForm1::Help()
{
    if (!help_)
        help_ = std::make_unique<cuiHtmlHelp>(*this, GTexService::Current());
    return *help_;
}

AboutDialog* TForm1::About() const { return about_; }

void TForm1::ShowHelpContents(const std::string& helpFile) { Help().ShowContents(helpFile); }

void TForm1::ShowHelpPopup(const std::string& helpFile, const std::string& topic)
{
    // By the pointer, where the person just clicked the menu's Help item.
    const QPoint pointer = QCursor::pos();
    Help().ShowContextPopup(helpFile, topic, {pointer.x(), pointer.y()});
}

void TForm1::ShowAbout(const std::string& caption, const std::string& label, const std::string& button)
{
    if (about_) {
        about_->raise();
        about_->activateWindow();
        return;
    }
    if (!platform::PrompterService::Current().MayShowWindow(caption, label))
        return; // nobody to read it: as if closed at once
    about_ = new AboutDialog(Qs(caption), Qs(label), Qs(button), this);
    // Nothing was disabled for it; the person simply goes on in the main window.
    connect(about_, &QDialog::finished, this, [this] {
        activateWindow();
        setFocus();
    });
    about_->adjustSize();
    platform::CenterFormOnForm(*about_, *this);
    about_->show();
}
