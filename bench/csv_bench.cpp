// A benchmark, not a test: a full 500-row channel list exported to a CSV file and
// imported back, through the commands as the menu runs them (frame, rows through the
// value editors, atomic save, backup and list reset). Prints the median of several runs
// in milliseconds; then the import of a 100 MB file that goes on far past the list.
#include "app/CsvCommands.h"
#include "cells/cmcFCache.h"
#include "cells/datChCsv.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"
#include "tests/support/BlankImage.h"
#include "tests/support/CrossReferencedLists.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScriptedPrompter.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 7;

struct BenchHost final : CsvCommands::Host {
    std::optional<CsvCommands::Sheet> OpenSheet() override
    {
        return CsvCommands::Sheet{"Channel list", datChCsv::TableOfKind(kListChannel)};
    }
    std::pair<uint32_t, uint32_t> ModelWords() override { return {kModelId, 1}; }
    std::string Directory() override { return {}; }
    void TakeDirectoryOf(const std::string&) override {}
    void SetWaitCursor(bool) override {}
    void ImportDone() override {}
    void HoldLock(bool) override {}
    void ShowProgress(const std::string&, int) override {}
    void HideProgress() override {}
};

double MedianMs(const std::function<int()>& run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        if (run() != 0) {
            std::printf("  the command failed\n");
            return -1;
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    testing_support::ManualScheduler scheduler; // the bus's pump, never run; the import's task
    cmcGTex base;
    cmcGTex texts;
    cmcHelpGTex help;
    int language = 0;
    OpenTextTables(R5520_DATA_DIR, language, base, texts, help);
    GTexService::Scoped installed(texts);
    testing_support::ScriptedPrompter prompter;
    cmcEvMan bus;
    cmcEeprom current = testing_support::MakeBlankImage(0);
    cmcEeprom templateImage = testing_support::MakeBlankImage(0);
    ModelData model(current, templateImage, bus);
    testing_support::FillChannels(model, kChannelCount);
    cmcFCache lists;
    BenchHost host;
    CsvCommands csv(model, lists, texts, host);
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "r5520_csv_bench.csv";

    std::printf("CSV list file of the full %d-row channel list (median of %d runs)\n", kChannelCount, kRuns);
    std::printf("  export: %8.2f ms\n", MedianMs([&] { return csv.ExportCsvFile(kListChannel, path.string()); }));
    std::printf("  import: %8.2f ms\n", MedianMs([&] {
                    prompter.answers.push_back(platform::Prompter::Answer::Ok);
                    return csv.ImportCsvFile(kListChannel, path.string());
                }));
    // A file of 100 MB: the list, then row after row far past it. The import reads a
    // bounded number of rows beyond the list and only counts the lines after them.
    {
        std::string text;
        csv.ExportCsvFile(kListChannel, path.string());
        std::ifstream exported(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(exported), {});
        const std::string row = "7,Channel seven,7000.000,7050.000,USB,00\n";
        std::ofstream huge(path, std::ios::binary | std::ios::trunc);
        huge << text;
        for (size_t size = text.size(); size < (size_t{100} << 20); size += row.size())
            huge << row;
    }
    // Its count goes on a block per tick of the import's task: the ticks are run at once,
    // so the figure is the work alone, without the event loop's turns between them.
    std::printf("  import of a 100 MB file: %8.2f ms\n", MedianMs([&] {
                    prompter.answers.push_back(platform::Prompter::Answer::Ok);
                    const int code = csv.ImportCsvFile(kListChannel, path.string());
                    if (code != CsvCommands::kUnderWay)
                        return code;
                    while (csv.IsImporting())
                        scheduler.AdvanceBy(CsvCommands::kStepMs);
                    return 0;
                }));
    std::filesystem::remove(path);
    return 0;
}
