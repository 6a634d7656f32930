#pragma once
#include "platform/ReplaceFile.h"

#include <QBuffer>
#include <QPdfWriter>

#include <filesystem>

class QPrinter;

namespace platform {

// A PDF document drawn in memory and written to its file only once it is whole, through
// the whole-file replace: a disk that fills, a job aborted or a program killed half way
// never leaves a cut file in place of the name, nor costs an older file of that name.
// Nothing opens the file's name while the pages are drawn, so a pipe put there waits for
// no reader.
class PdfBuffer {
public:
    // Takes the paper, margins, resolution, title and creator the printer was set up with,
    // so the pages come out as they would through the printer itself.
    explicit PdfBuffer(const QPrinter& settings);
    PdfBuffer(const PdfBuffer&) = delete;
    PdfBuffer& operator=(const PdfBuffer&) = delete;

    // The device to paint the pages on.
    QPaintDevice& Device() { return writer_; }
    bool NewPage() { return writer_.newPage(); }
    // Writes the document as it stands; the painter on Device() must have ended.
    ReplaceResult WriteTo(const std::filesystem::path& name) const;

private:
    QBuffer bytes_; // declared first: the writer writes into it until it is gone
    QPdfWriter writer_;
};

} // namespace platform
