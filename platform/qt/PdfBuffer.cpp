/*
 * Collects a PDF in memory, with the resolution, page layout, PDF version, title and creator taken
 * from a printer's settings, then writes it out whole to a file through ReplaceFile.
 */
#include "platform/qt/PdfBuffer.h"

#include <QPrinter>

#include <string_view>

namespace platform {

PdfBuffer::PdfBuffer(const QPrinter& settings) : writer_(&bytes_)
{
    bytes_.open(QIODevice::WriteOnly); // the writer writes into the device as it is
    writer_.setResolution(settings.resolution());
    writer_.setPageLayout(settings.pageLayout());
    writer_.setPdfVersion(settings.pdfVersion());
    writer_.setTitle(settings.docName());
    writer_.setCreator(settings.creator());
}

ReplaceResult PdfBuffer::WriteTo(const std::filesystem::path& name) const
{
    const QByteArray& pdf = bytes_.data();
    return ReplaceFile(name, std::string_view(pdf.constData(), static_cast<size_t>(pdf.size())));
}

} // namespace platform
