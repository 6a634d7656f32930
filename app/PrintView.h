#pragma once
#include "app/PreviewCore.h"

#include <functional>
#include <string>

namespace platform {
class Painter;
class PrintDevice;
} // namespace platform

// What the print commands need of the main window: its printer, the screen's scale, the
// preview and the printing dialog.
class PrintView {
public:
    virtual ~PrintView() = default;

    // The run's printer, which lives as long as the window; null when there is none.
    virtual platform::PrintDevice* PrintDevice() = 0;
    // The screen's pixels per inch, which a preview page is drawn at.
    virtual int ScreenDpi() const = 0;
    struct PrintPreview {
        std::string title;
        PreviewCore::Layout layout;
        int pageWidth = 0, pageHeight = 0; // the paper's printable area in screen pixels
        std::function<void(platform::Painter& canvas, const PageRecord& page)> render;
        // The Setting button: the printer font size in points, and its dialog's texts.
        std::function<int()> fontPoints;
        std::function<void(int points)> setFontPoints;
        std::string ok, cancel, buttonSample;
    };
    // Shows every page of a job modally over the window; true when Print was pressed.
    virtual bool ShowPrintPreview(const PrintPreview& preview) = 0;
    // Shows the printing dialog of a queued job, whose button calls `abort`; false takes
    // it down.
    virtual void ShowPrintingDialog(bool show, std::function<void()> abort) = 0;
};
