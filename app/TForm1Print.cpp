/*
 * The main form's printing side: it gives the controller the tree's sheet references, the run's
 * printer and the screen's resolution, runs a print preview modally and reports whether Print was
 * pressed, and keeps at most one printing dialog, which each call removes and may replace.
 */
#include "app/TForm1.h"

#include "app/PrintingDialog.h"
#include "app/cuiPreview.h"
#include "foundation/cmcGTex.h"
#include "platform/Prompter.h"
#include "platform/qt/QtPrintDevice.h"
#include "sheets/widgets/AccessPictures.h"
#include "sheets/widgets/iuiTree.h"

#include <QCoreApplication>
#include <QScreen>

#include <cmath>

// ---- Printing: the run's printer, the preview and the printing dialog ----

std::vector<std::string> TForm1::TreeSheetReferences(int nodes) const
{
    // With no tree built there are no references.
    return tree_ ? tree_->Nodes().SheetReferences(nodes) : std::vector<std::string>{};
}

platform::PrintDevice* TForm1::PrintDevice() { return printDevice_.get(); }

int TForm1::ScreenDpi() const
{
    const QScreen* shown = screen();
    // Logical DPI is rounded, for example 95.8 gives 96; a window not yet on a screen also gets
    // 96.
    return shown ? static_cast<int>(std::lround(shown->logicalDotsPerInchY())) : 96;
}

bool TForm1::ShowPrintPreview(const PrintPreview& preview)
{
    if (!platform::PrompterService::Current().MayShowWindow(preview.title, {}))
        return false; // nobody to press Print: as if closed
    PreviewCore core(preview.layout);
    // Not deleted on close: the answer is read after exec() returns.
    cuiPreview window(this, QString::fromStdString(preview.title), core, QSize(preview.pageWidth, preview.pageHeight),
                      preview.render, {toolPictures_, {.listImage = {}, .picture = &AccessPicturePixmap}});
    window.EnableSetting({preview.fontPoints, preview.setFontPoints, QString::fromStdString(preview.ok),
                          QString::fromStdString(preview.cancel), QString::fromStdString(preview.buttonSample)});
    // Only an accepted preview (exec returns QDialog::Accepted, which is 1) counts as Print.
    return window.exec() == 1;
}

void TForm1::ShowPrintingDialog(bool show, std::function<void()> abort)
{
    // QPointer reads null once the dialog is gone, and deleting null does nothing.
    delete printingDialog_;
    if (!show)
        return;
    cmcGTex& texts = GTexService::Current();
    const auto line = [&texts](int n) {
        return QString::fromStdString(texts.GetLine("GI_Sys_Printer_PrintingDialog", n));
    };
    printingDialog_ = new PrintingDialog(this, line(0), line(1), line(2), std::move(abort));
    printingDialog_->show();
}

PrintingDialog* TForm1::PrintingWindow() const { return printingDialog_; }
