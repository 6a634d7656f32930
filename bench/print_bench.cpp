// A benchmark, not a test: the print jobs of the program's main window over a filled
// image, sent to a PDF file. Print sheet prints the 500-row channel list, Print all every
// sheet of the tree. Once the preview's Print is pressed, every slice of the job is timed:
// the rest of the menu command, then each tick of the job's timer task, one millisecond of
// the job's (virtual) time at a time, so a tick is timed alone. Prints the longest slice
// and how many reach 20 ms, a stall a person notices (the printing window's Abort and the
// main window cannot answer meanwhile), with the most CPU time the GUI thread spent in one
// slice beside: on a busy machine the slices grow by what others take, the CPU time does
// not. Apart from them the tick that ends the job: it ends the document and writes the PDF
// file whole, synced to the disk, so on a busy disk it waits for the disk. Last the job's
// whole time, the sum of its slices.
#include "bench/SliceTiming.h"

#include "app/cuiPreview.h"
#include "app/indMain.h"
#include "image/ModelData.h"
#include "platform/qt/QtPrintDevice.h"
#include "tests/support/FilledLists.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramHarness.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

namespace {

using bench::kFeltMs;
using bench::ThreadCpuMs;
constexpr int kRuns = 3;

struct Slices {
    double longest = 0;
    double mostCpu = 0;
    int felt = 0;
    int count = 0;
    double total = 0;
    int pages = 0;
    // The tick that ended the document, which writes the whole PDF file (synced to the
    // disk, so its time grows with the disk's load), apart from the others.
    double endMs = 0, endCpu = 0;

    void Add(double ms, double cpu)
    {
        longest = std::max(longest, ms);
        mostCpu = std::max(mostCpu, cpu);
        felt += ms >= kFeltMs ? 1 : 0;
        ++count;
        total += ms;
    }
};

// Times a slice from its start to the call of Stop.
class SliceClock {
public:
    void Start()
    {
        timer_.start();
        cpu_ = ThreadCpuMs();
    }
    void StopInto(Slices& slices) const
    {
        slices.Add(static_cast<double>(timer_.nsecsElapsed()) / 1e6, ThreadCpuMs() - cpu_);
    }

private:
    QElapsedTimer timer_;
    double cpu_ = 0;
};

QToolButton* PrintButton(QWidget& window)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->toolTip() == "Print")
            return button;
    return nullptr;
}

// Runs the File menu's `item` to its end with Print pressed in the preview; answers its
// slices from the press on.
Slices RunJob(testing_support::ProgramHarness& program, const QString& item, const std::string& pdf)
{
    SliceClock clock;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = dynamic_cast<cuiPreview*>(QApplication::activeModalWidget());
        QToolButton* print = preview ? PrintButton(*preview) : nullptr;
        if (!print)
            return;
        poll.stop();
        print->click();
        clock.Start(); // the preview closes, and the command goes on from here
    });
    poll.start(10);
    // Triggered as a click on the menu item triggers it, so that no time passes after it.
    program.Form().findChild<QAction*>(item)->trigger();
    Slices slices;
    clock.StopInto(slices);
    // One millisecond of the job's time a step, so each tick of its task is timed alone;
    // the window's events are delivered between ticks, untimed.
    for (int ms = 0; program.Controller().IsLocked() && ms < 600'000; ++ms) {
        clock.Start();
        program.scheduler.AdvanceBy(1);
        if (program.Controller().IsLocked()) {
            clock.StopInto(slices);
        } else {
            Slices end;
            clock.StopInto(end);
            slices.endMs = end.longest;
            slices.endCpu = end.mostCpu;
            slices.total += end.total;
        }
        if (ms % 10 == 0)
            program.Settle(0);
    }
    program.Settle(0);
    slices.pages = testing_support::PdfPageCount(pdf);
    return slices;
}

void PrintSlices(const char* name, const Slices& slices)
{
    std::printf("  %-12s %3d pages: longest slice %7.2f ms, %d of %.0f ms or more (%d slices); at most %.2f ms of "
                "the thread's CPU time in one; the end of the document %.2f ms (%.2f ms CPU); the job's slices "
                "%.0f ms in all\n",
                name, slices.pages, slices.longest, slices.felt, kFeltMs, slices.count, slices.mostCpu, slices.endMs,
                slices.endCpu, slices.total);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing_support::ProgramHarness program;
    cmcEeprom& image = program.Controller().CurrentImage();
    testing_support::FillLists(image, 1);
    program.Controller().Model().AddressIds().RebuildChannelNameCache(image);
    program.OpenNode("[St_Channels]GI_Sheet_ChannelList");
    const std::string pdf = program.folder.Path("bench.pdf").string();
    program.Form().Printer().SetSetupStep(platform::QtPrintDevice::PdfFile(QString::fromStdString(pdf)));

    std::printf("print jobs to a PDF over a filled image (%s), slices from the preview's Print on, %d runs each:\n",
                qPrintable(QGuiApplication::platformName()), kRuns);
    for (int run = 0; run < kRuns; ++run)
        PrintSlices("Print sheet", RunJob(program, "CL_Menu_File_Print_Current", pdf));
    for (int run = 0; run < kRuns; ++run)
        PrintSlices("Print all", RunJob(program, "CL_Menu_File_Print_All", pdf));
    return 0;
}
