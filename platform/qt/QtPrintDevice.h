#pragma once
#include "platform/PrintDevice.h"
#include "platform/qt/PdfBuffer.h"
#include "platform/qt/QtPainter.h"
#include "platform/qt/QtTextMeasurer.h"

#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The print device over one long-lived QPrinter. On Linux a job can always go to a
// PDF file through the print dialog, so a printer always exists. A PDF is drawn in
// memory and put in place whole when the document ends (PdfBuffer); the printer only
// holds the set-up's choices for it.
class QtPrintDevice final : public PrintDevice {
public:
    // The set-up step; the default shows the system print dialog over `owner`.
    // Tests and scripted runs replace it, e.g. with one that names a PDF file.
    using SetupStep = std::function<bool(QPrinter& printer)>;
    // What the print dialog says under its fields when the PDF name typed there is a
    // folder, a device or a pipe, which it refuses and never opens.
    using NoFileText = std::function<QString(const QString& name)>;
    // The object name of that line in the dialog.
    static constexpr const char* kNoFileNote = "noFileNote";

    explicit QtPrintDevice(QWidget* owner, SetupStep setup = {});
    ~QtPrintDevice() override;
    QtPrintDevice(const QtPrintDevice&) = delete;
    QtPrintDevice& operator=(const QtPrintDevice&) = delete;

    bool HasPrinter() const override { return true; }
    bool Setup() override;
    int Dpi() const override;
    PaintPoint PageSize() const override;
    std::filesystem::path OutputFile() const override;
    bool Begin() override;
    bool NewPage() override;
    bool End() override;
    void Discard() override;
    std::error_code Fault() const override { return fault_; }
    bool IsActive() const override { return painter_.isActive(); }
    Painter& Canvas() override;
    TextMeasurer& Measurer() override { return Made().measurer; }

    QPrinter& Printer() { return Made().printer; }
    // Replaces the set-up step for the jobs to come (a scripted run's PDF file).
    void SetSetupStep(SetupStep setup) { setup_ = std::move(setup); }
    void SetNoFileText(NoFileText text) { noFileText_ = std::move(text); }
    // Where the page's pictures come from (the access icons of the page header).
    void SetPictures(QtPainter::Pictures pictures) { pictures_ = std::move(pictures); }

    // A set-up step that sends the job to an A4 PDF file at `path` at `dpi`, with no
    // dialog and no device margins, so page positions come out exact.
    static SetupStep PdfFile(const QString& path, int dpi = 600);

private:
    bool ShowDialog();
    bool ToFile() const;
    // Where the job would go now: the PDF's name, or the printer's.
    std::string Destination() const;

    QPointer<QWidget> owner_;
    SetupStep setup_;
    NoFileText noFileText_;
    QtPainter::Pictures pictures_;
    // Made at the first job, not with the window: asking the system for its printers
    // can take a while.
    struct Parts {
        Parts();
        QPrinter printer{QPrinter::HighResolution};
        QtTextMeasurer measurer{&printer};
    };
    Parts& Made() const;

    mutable std::unique_ptr<Parts> parts_;
    QPainter painter_;
    std::unique_ptr<QtPainter> canvas_;
    std::unique_ptr<PdfBuffer> pdf_; // the open document's pages, when it goes to a file
    std::error_code fault_;
};

} // namespace platform
