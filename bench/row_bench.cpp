// A benchmark, not a test: 100 rows inserted into and deleted from the 500-row channel
// list of a filled image, the references of the other lists following. Timed as the
// row commands run them (one single-row shift per row event), as one 100-row shift, and
// entry by entry through the record stores for comparison. Prints the median of several
// runs in milliseconds.
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/RowShiftReference.h"

#include "foundation/cmcEvMan.h"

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

} // namespace

int main()
{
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
