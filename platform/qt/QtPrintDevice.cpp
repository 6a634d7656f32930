#include "platform/qt/QtPrintDevice.h"

#include <QPageLayout>
#include <QPrintDialog>

namespace platform {

QtPrintDevice::QtPrintDevice(QWidget* owner, SetupStep setup)
    : owner_(owner), setup_(std::move(setup))
{
}

QtPrintDevice::Parts::Parts()
{
    // The overlay's margins are added to the printable area, not to the paper's edge.
    printer.setFullPage(false);
}

QtPrintDevice::Parts& QtPrintDevice::Made() const
{
    if (!parts_)
        parts_ = std::make_unique<Parts>();
    return *parts_;
}

QtPrintDevice::~QtPrintDevice() { End(); }

bool QtPrintDevice::Setup()
{
    // Each job starts at one copy; the dialog's copies box may then raise it.
    Printer().setCopyCount(1);
    return setup_ ? setup_(Printer()) : ShowDialog();
}

bool QtPrintDevice::ShowDialog()
{
    QPrintDialog dialog(&Printer(), owner_.data());
    // A job always prints all of its pages.
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

int QtPrintDevice::Dpi() const { return Made().printer.logicalDpiY(); }

PaintPoint QtPrintDevice::PageSize() const
{
    const QPrinter& printer = Made().printer;
    return {printer.width(), printer.height()};
}

bool QtPrintDevice::Begin()
{
    End();
    if (!painter_.begin(&Printer()))
        return false;
    canvas_ = std::make_unique<QtPainter>(painter_, QPalette(), pictures_);
    return true;
}

bool QtPrintDevice::NewPage() { return painter_.isActive() && Printer().newPage(); }

void QtPrintDevice::End()
{
    canvas_.reset();
    if (painter_.isActive())
        painter_.end();
}

Painter& QtPrintDevice::Canvas()
{
    Q_ASSERT(canvas_);
    return *canvas_;
}

QtPrintDevice::SetupStep QtPrintDevice::PdfFile(const QString& path, int dpi)
{
    return [path, dpi](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(dpi);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        return true;
    };
}

} // namespace platform
