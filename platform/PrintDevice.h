#pragma once
#include "platform/Painter.h"
#include "platform/TextMeasurer.h"

#include <filesystem>
#include <system_error>

namespace platform {

// The printer a print job writes to. One device serves the whole run, so the user's
// choice of printer, paper and output file carries over between jobs. Sizes are in
// the device's pixels; the origin is the corner of the printable area.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    // Whether a job can be set up at all.
    virtual bool HasPrinter() const = 0;
    // The printer set-up dialog; false when the user cancels. Every job starts with
    // one copy, and the dialog's choice of copies is then honoured.
    virtual bool Setup() = 0;

    // The file the set-up sent the job to (a PDF); empty when it goes to a printer.
    virtual std::filesystem::path OutputFile() const = 0;

    // Pixels per inch; the same in both directions.
    virtual int Dpi() const = 0;
    // The printable area: width and height in pixels.
    virtual PaintPoint PageSize() const = 0;

    // Starts a document; false when it cannot be started (no file name, or one that
    // names a folder, a device or a pipe; a refused job). The canvas is valid only between a successful Begin and End.
    virtual bool Begin() = 0;
    // Moves to a fresh sheet of paper; false when the device refused it.
    virtual bool NewPage() = 0;
    // Ends the document, keeping every page drawn so far; a file is put in place only
    // now, and whole. False when the pages did not reach their output: Fault() then
    // holds the system's reason where it gave one. Harmless when none is open.
    virtual bool End() = 0;
    // Ends the document without output, for a job that did not come to its end: a file
    // keeps what it held, and a printer is told to drop the job. Harmless when none is open.
    virtual void Discard() = 0;
    virtual std::error_code Fault() const = 0;
    virtual bool IsActive() const = 0;
    virtual Painter& Canvas() = 0;
    // Measures text in the device's pixels, also while no document is open, so a job
    // can count its pages before anything is printed.
    virtual TextMeasurer& Measurer() = 0;
};

} // namespace platform
