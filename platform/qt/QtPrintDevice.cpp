#include "platform/qt/QtPrintDevice.h"

#include "platform/Prompter.h"
#include "platform/RegularFile.h"

#include <algorithm>

#include <QBoxLayout>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>

namespace platform {
namespace {

std::filesystem::path LocalPath(const QString& name) { return QFile::encodeName(name).toStdString(); }

// Before it accepts, Qt's print dialog tries a PDF file name by opening it to append,
// and a pipe there blocks that open until a reader comes: the program would hang on
// the dialog's Print. A name that is no file is refused inside the dialog instead, never
// opened: the dialog stays open and says why under its fields until the name changes.
// Qt's check sits behind a private slot of the dialog and a field of its form; where a
// Qt has neither, its own check stays in place (and the job refuses the name).
void RefuseNamesThatAreNoFile(QPrintDialog& dialog, const QtPrintDevice::NoFileText& noFile)
{
    auto* buttons = dialog.findChild<QDialogButtonBox*>();
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    if (!buttons || !name || dialog.metaObject()->indexOfMethod("_q_checkFields()") < 0)
        return;
    auto* note = new QLabel(&dialog);
    note->setObjectName(QtPrintDevice::kNoFileNote);
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    note->hide();
    if (auto* column = qobject_cast<QBoxLayout*>(dialog.layout()))
        column->insertWidget(std::max(0, column->indexOf(buttons)), note);
    else if (dialog.layout())
        dialog.layout()->addWidget(note);
    QObject::connect(name, &QLineEdit::textChanged, note, &QLabel::hide);
    QObject::disconnect(buttons, SIGNAL(accepted()), &dialog, nullptr);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, name, note, noFile] {
        if (name->isEnabled()) {
            if (const std::error_code reason = CheckFileTarget(LocalPath(name->text()))) {
                note->setText(noFile ? noFile(name->text())
                                     : name->text() + QStringLiteral(": ") + QString::fromStdString(reason.message()));
                note->show();
                name->setFocus();
                name->selectAll();
                return;
            }
        }
        QMetaObject::invokeMethod(&dialog, "_q_checkFields");
    });
}

} // namespace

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
    RefuseNamesThatAreNoFile(dialog, noFileText_);
    if (!PrompterService::Current().MayShowWindow(dialog.windowTitle().toStdString(), Destination()))
        return false;
    return dialog.exec() == QDialog::Accepted;
}

int QtPrintDevice::Dpi() const { return Made().printer.logicalDpiY(); }

PaintPoint QtPrintDevice::PageSize() const
{
    const QPrinter& printer = Made().printer;
    return {printer.width(), printer.height()};
}

bool QtPrintDevice::ToFile() const
{
    // A printer's job may go to a file too; it is then a PDF as well.
    const QPrinter& printer = Made().printer;
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

std::string QtPrintDevice::Destination() const
{
    const QPrinter& printer = Made().printer;
    return (ToFile() ? printer.outputFileName() : printer.printerName()).toStdString();
}

std::filesystem::path QtPrintDevice::OutputFile() const
{
    return ToFile() ? LocalPath(Made().printer.outputFileName()) : std::filesystem::path();
}

bool QtPrintDevice::Begin()
{
    End();
    fault_ = {};
    QPaintDevice* target = &Printer();
    if (ToFile()) {
        const std::filesystem::path file = OutputFile();
        if (file.empty() || CheckFileTarget(file))
            return false;
        pdf_ = std::make_unique<PdfBuffer>(Printer());
        target = &pdf_->Device();
    }
    if (!painter_.begin(target)) {
        pdf_.reset();
        return false;
    }
    canvas_ = std::make_unique<QtPainter>(painter_, QPalette(), pictures_);
    return true;
}

bool QtPrintDevice::NewPage()
{
    if (!painter_.isActive())
        return false;
    return pdf_ ? pdf_->NewPage() : Printer().newPage();
}

bool QtPrintDevice::End()
{
    canvas_.reset();
    if (!painter_.isActive())
        return true;
    const bool ended = painter_.end();
    const std::unique_ptr<PdfBuffer> pdf = std::move(pdf_);
    if (!pdf || !ended)
        return ended;
    const ReplaceResult written = pdf->WriteTo(OutputFile());
    fault_ = written.reason;
    return static_cast<bool>(written);
}

void QtPrintDevice::Discard()
{
    canvas_.reset();
    if (!painter_.isActive())
        return;
    // The PDF never leaves memory; a printer's spooled pages are withdrawn.
    if (!pdf_)
        Printer().abort();
    painter_.end();
    pdf_.reset();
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
