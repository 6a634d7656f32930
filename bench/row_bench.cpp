// A benchmark, not a test: 100 rows inserted into and deleted from the 500-row channel
// list of a filled image, the references of the other lists following. Timed as the
// row commands run them (one single-row shift per row event), as one 100-row shift, and
// entry by entry through the record stores for comparison. Then the whole channel list
// deleted in the program (the window's Delete on 500 marked rows), beside one 500-row
// shift: through the row events as the controller receives them from the command, and
// through the window's command with the sheet's repaint; and 100 rows inserted in the
// program through the row events. Prints the median of several runs in milliseconds.
#include "app/indMain.h"
#include "cells/cmcCellCapsule.h"
#include "cells/cmcCellObj.h"
#include "foundation/CellIds.h"
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/SheetView.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/RowCommandCapsule.h"
#include "tests/support/RowShiftReference.h"

#include "foundation/cmcEvMan.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 7;
constexpr int kRows = 100;
constexpr int kAt = 100;

using Shift = std::function<void(ModelData& model, cmcEeprom& image)>;

// The median time of `shift` over fresh copies of the filled image.
double MedianMs(const cmcEeprom& filled, const Shift& shift)
{
    cmcEvMan bus; // its pump on main's scheduler
    cmcEeprom templateImage = testing_support::MakeBlankImage(0);
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        cmcEeprom image = filled;
        ModelData model(image, templateImage, bus);
        model.AddressIds().RebuildChannelNameCache(image);
        const auto start = std::chrono::steady_clock::now();
        shift(model, image);
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

Shift RowByRow(void (*oneRow)(ListContext&, cmcEeprom&, int, int, int))
{
    return [oneRow](ModelData& model, cmcEeprom& image) {
        for (int i = 0; i < kRows; ++i)
            oneRow(model, image, kListChannel, kAt, 1);
    };
}

Shift AtOnce(void (*rows)(ListContext&, cmcEeprom&, int, int, int))
{
    return [rows](ModelData& model, cmcEeprom& image) { rows(model, image, kListChannel, kAt, kRows); };
}

Shift EntryByEntry(void (*oneRow)(ListContext&, cmcEeprom&, int, int))
{
    return [oneRow](ModelData& model, cmcEeprom& image) {
        for (int i = 0; i < kRows; ++i)
            oneRow(model, image, kListChannel, kAt);
    };
}

constexpr int kListRows = 500;
constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";

double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

template <class Work>
double TimeMs(Work&& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The program with the channel list open in its window over a filled image.
class ChannelListWindow {
public:
    ChannelListWindow() { program_.OpenNode(kChannelList); }

    void Refill()
    {
        cmcEeprom& image = program_.Controller().CurrentImage();
        testing_support::FillLists(image, 1);
        program_.Controller().Model().AddressIds().RebuildChannelNameCache(image);
        program_.Settle();
    }

    // The controller's image after one 500-row shift of a copy.
    double OneShift()
    {
        cmcEeprom copy;
        copy.Assign(program_.Controller().CurrentImage());
        ModelData& model = program_.Controller().Model();
        return TimeMs([&] { ChListRemoveRows(model, copy, kListChannel, 0, kListRows); });
    }

    // The row command on rows first..last as the cell procedure hands it to the
    // controller: one event per row, the controller shifting and the sheet refreshing as
    // they come. Its question (the rows, or the last rows, hold channels) is answered OK.
    double RowEvents(int command, int first, int last)
    {
        testing_support::RowCommandCapsule request(command, first, last);
        datCh record(program_.Controller().Model(), &program_.Controller().CurrentImage());
        record.LoadAt(kListChannel, first);
        program_.prompter.answers = {platform::Prompter::Answer::Ok};
        return TimeMs(
            [&] { program_.Controller().ChListEditCommand(request.capsule, record, 0, kListRows - 1, 0); });
    }

    // Every row marked in the window (Shift+Page Down from the first), then the pop-up
    // menu's Delete, and the repaint it brings.
    double WindowDelete()
    {
        SheetView& view = program_.ShownSheet();
        view.Sheet().ScrollHome();
        program_.Settle();
        while (view.Sheet().Grid().Row() + 1 < view.Sheet().Grid().RowCount()) {
            const int row = view.Sheet().Grid().Row();
            QKeyEvent key(QEvent::KeyPress, Qt::Key_PageDown, Qt::ShiftModifier);
            QApplication::sendEvent(&view.Grid(), &key);
            if (view.Sheet().Grid().Row() == row)
                break;
        }
        program_.Settle();
        program_.prompter.answers = {platform::Prompter::Answer::Ok};
        const double ms = TimeMs([&] {
            view.Sheet().MenuItemClick(CL_PMenu_Delete);
            program_.Settle();
        });
        datCh record(program_.Controller().Model(), &program_.Controller().CurrentImage());
        if (!ChListRangeIsFree(record.LoadAt(kListChannel, 0), 0, kListRows - 1))
            std::printf("  (the window's Delete left channels: the figure is not the whole list's)\n");
        return ms;
    }

private:
    testing_support::ProgramHarness program_;
};

void WholeListDelete()
{
    ChannelListWindow window;
    std::vector<double> oneShift, rowEvents, windowDelete, blockInsert;
    for (int run = 0; run < kRuns; ++run) {
        window.Refill();
        oneShift.push_back(window.OneShift());
        rowEvents.push_back(window.RowEvents(CL_PMenu_Delete, 0, kListRows - 1));
        window.Refill();
        windowDelete.push_back(window.WindowDelete());
        window.Refill();
        blockInsert.push_back(window.RowEvents(CL_PMenu_Insert, kAt, kAt + kRows - 1));
    }
    std::printf("The whole %d-row channel list deleted in the program (median of %d runs)\n", kListRows, kRuns);
    std::printf("  one %d-row shift:                  %8.2f ms\n", kListRows, Median(oneShift));
    std::printf("  through the row events:             %8.2f ms (%.1f times the one shift)\n", Median(rowEvents),
                Median(rowEvents) / Median(oneShift));
    std::printf("  through the window's Delete:        %8.2f ms\n", Median(windowDelete));
    std::printf("%d rows inserted at row %d in the program, through the row events: %8.2f ms\n", kRows, kAt,
                Median(blockInsert));
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && !qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WholeListDelete();

    testing_support::ManualScheduler scheduler; // the bus's pump, never run
    cmcEeprom filled = testing_support::MakeBlankImage(0);
    testing_support::FillLists(filled, 1);

    std::printf("Row shifts of the 500-row channel list, %d rows at row %d (median of %d runs)\n", kRows, kAt, kRuns);
    std::printf("  insert, one shift per row event:   %8.2f ms\n", MedianMs(filled, RowByRow(&ChListOpenRows)));
    std::printf("  delete, one shift per row event:   %8.2f ms\n", MedianMs(filled, RowByRow(&ChListRemoveRows)));
    std::printf("  insert, one %d-row shift:          %8.2f ms\n", kRows, MedianMs(filled, AtOnce(&ChListOpenRows)));
    std::printf("  delete, one %d-row shift:          %8.2f ms\n", kRows, MedianMs(filled, AtOnce(&ChListRemoveRows)));
    std::printf("  insert, entry by entry (for scale):%8.2f ms\n",
                MedianMs(filled, EntryByEntry(&testing_support::ReferenceOpenRow)));
    std::printf("  delete, entry by entry (for scale):%8.2f ms\n",
                MedianMs(filled, EntryByEntry(&testing_support::ReferenceRemoveRow)));
    return 0;
}
