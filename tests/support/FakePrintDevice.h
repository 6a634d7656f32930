#pragma once
#include "platform/PrintDevice.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/RecordingPainter.h"

#include <deque>

namespace testing_support {

// A printer that records every page as its own paint plan. Its answers are fields the
// test sets: by default a 600 dpi device with a printable area near A4's.
class FakePrintDevice final : public platform::PrintDevice {
public:
    bool HasPrinter() const override { return hasPrinter; }
    bool Setup() override
    {
        ++setups;
        return setupAnswer;
    }
    std::filesystem::path OutputFile() const override { return outputFile; }
    int Dpi() const override { return dpi; }
    platform::PaintPoint PageSize() const override { return pageSize; }

    bool Begin() override
    {
        ++begins;
        if (!beginAnswer)
            return false;
        active = true;
        AddPage();
        return true;
    }
    bool NewPage() override
    {
        ++newPages;
        if (!active || !newPageAnswer)
            return false;
        AddPage();
        return true;
    }
    bool End() override
    {
        if (!active)
            return true;
        ++ends;
        active = false;
        return endAnswer;
    }
    void Discard() override
    {
        if (!active)
            return;
        ++discards;
        active = false;
    }
    std::error_code Fault() const override { return endAnswer ? std::error_code() : fault; }
    bool IsActive() const override { return active; }
    platform::Painter& Canvas() override { return pages.back(); }
    platform::TextMeasurer& Measurer() override { return measurer; }

    bool hasPrinter = true;
    bool setupAnswer = true;
    bool beginAnswer = true;
    bool newPageAnswer = true;
    bool endAnswer = true;                // false: the pages did not reach their output
    std::error_code fault;                // and why, as the system says
    std::filesystem::path outputFile;     // empty: a printer
    int dpi = 600;
    platform::PaintPoint pageSize{4958, 7017};

    int setups = 0;
    int begins = 0;
    int newPages = 0;
    int ends = 0;
    int discards = 0;
    bool active = false;
    // One plan per sheet of paper; a deque, so a canvas reference survives a new page.
    std::deque<RecordingPainter> pages;
    FixedTextMeasurer measurer;

private:
    void AddPage()
    {
        RecordingPainter& page = pages.emplace_back();
        page.pixelsPerInch = dpi;
    }
};

} // namespace testing_support
