// Printing through the real main window, offscreen: the channel list sent through the
// preview to a PDF file, then every sheet with Print All, and the document untouched; a
// PDF name that is no file, and a disk that fills, through both print commands.
#include "app/PageRenderer.h"
#include "app/PrintLayout.h"
#include "app/PrintingDialog.h"
#include "app/indMain.h"
#include "app/cuiPreview.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ListLayout.h"
#include "image/datCh.h"
#include "platform/qt/QtPrintDevice.h"
#include "platform/qt/QtWindowPlacement.h"
#include "platform/qt/TerminationSignals.h"
#include "sheets/SheetRef.h"
#include "sheets/TreeNodes.h"
#include "sheets/cuiSheet.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Unprivileged.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace {

using testing_support::ProgramHarness;

constexpr double kMarginPoints = 10 * 72 / 25.4; // the overlay's 10 mm

// Channel 1 and channel 500, with frequencies no other channel shows.
constexpr uint32_t kFirstHz = 14'234'500;
constexpr const char* kFirstShown = "234.500";
constexpr uint32_t kLastHz = 28'765'400;
constexpr const char* kLastShown = "765.400";

class PrintWindowTest : public testing::Test {
protected:
    // The fixture document: the template with channels 1 and 500 set, saved and opened
    // again, so the window shows a document as a file brings it.
    void SetUp() override
    {
        StoreChannel(0, "FIRST", kFirstHz);
        StoreChannel(499, "LAST", kLastHz);
        const std::string fixture = program.folder.Path("fixture.qcf").string();
        program.prompter.fileAnswers.push_back(fixture);
        program.ChooseFromFileMenu("CL_Menu_File_SaveAs");
        program.ChooseFromFileMenu("CL_Menu_File_New");
        program.prompter.fileAnswers.push_back(fixture);
        program.ChooseFromFileMenu("CL_Menu_File_Open");
        ASSERT_EQ(program.OpenSheet()->Key(), "GI_Sheet_ChannelList");
        const auto bytes = program.Controller().CurrentImage().Bytes();
        before.assign(bytes.begin(), bytes.end());
    }

    void StoreChannel(int index, const std::string& name, uint32_t hz)
    {
        datCh record(program.Controller().Model(), &program.Controller().CurrentImage());
        record.LoadAt(kListChannel, index);
        record.Clear();
        record.Name.fill(0xFF);
        std::ranges::copy(name, record.Name.begin());
        record.RxFreq = hz;
        record.TxFreq = hz;
        record.StoreAt(kListChannel, index);
    }

    // The jobs to come go to `name` in the test's folder, with no dialog.
    std::filesystem::path PrintTo(const std::string& name)
    {
        const std::filesystem::path pdf = program.folder.Path(name);
        program.Form().Printer().SetSetupStep(platform::QtPrintDevice::PdfFile(QString::fromStdString(pdf.string())));
        return pdf;
    }

    static QToolButton* Button(QWidget& window, const QString& tip)
    {
        for (QToolButton* button : window.findChildren<QToolButton*>())
            if (button->toolTip() == tip)
                return button;
        return nullptr;
    }
    static int PageCount(const cuiPreview& preview)
    {
        const QString status = preview.StatusText();
        return status.mid(status.indexOf('/') + 1).trimmed().toInt();
    }

    // Once the preview is up, `look` runs in it, then Print is pressed. A preview that
    // never shows ends the test's wait instead of hanging it.
    void PressPrintInThePreview(std::function<void(cuiPreview&)> look)
    {
        auto* poll = new QTimer(&program.Form());
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, look, tries = 0]() mutable {
            auto* preview = dynamic_cast<cuiPreview*>(QApplication::activeModalWidget());
            if (!preview) {
                if (++tries > 1000) {
                    ADD_FAILURE() << "no preview showed";
                    poll->deleteLater();
                }
                return;
            }
            poll->stop();
            poll->deleteLater();
            previewPages = PageCount(*preview);
            look(*preview);
            QToolButton* print = Button(*preview, "Print");
            if (!print) {
                ADD_FAILURE() << "the preview has no Print button";
                preview->reject();
                return;
            }
            QTest::mouseClick(print, Qt::LeftButton);
        });
        poll->start();
    }

    static std::string Shot(const QString& name)
    {
        if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
            return (QString::fromUtf8(folder) + "/" + name).toStdString();
        return {};
    }

    // Lets the job the preview's Print started draw to its end.
    void RunQueuedJob()
    {
        int ticks = 0;
        while (program.Controller().IsLocked() && ticks++ < 500)
            program.Settle(50);
        EXPECT_FALSE(program.Controller().IsLocked());
    }

    // The channel numbers of the memory-channel pages, top to bottom, as "bank-number";
    // `others` gets every other first word of their rows (the summary rows', a new row's).
    static std::vector<std::string> ChannelNumbers(const std::vector<std::string>& pages,
                                                   std::vector<std::string>& others)
    {
        static const std::regex numbered(R"(^\s*(\d+)-\s*(\d+)\b)");
        static const std::regex firstWord(R"(^\s*(\S+))");
        std::vector<std::string> numbers;
        for (const std::string& page : pages) {
            if (page.find("Memory channels") == std::string::npos)
                continue;
            std::istringstream lines(page);
            bool headed = false; // the rows under the column heads
            for (std::string line; std::getline(lines, line);) {
                std::smatch match;
                if (std::regex_search(line, match, numbered))
                    numbers.push_back(match[1].str() + "-" + match[2].str());
                else if (headed && std::regex_search(line, match, firstWord))
                    others.push_back(match[1].str());
                headed = headed || line.find("RX frequency") != std::string::npos;
            }
        }
        return numbers;
    }
    static std::vector<std::string> BankNumbers()
    {
        std::vector<std::string> numbers;
        for (int n = 1; n <= 500; ++n)
            numbers.push_back("1-" + std::to_string(n));
        return numbers;
    }

    // The print commands: the open sheet, and every sheet of the tree.
    struct PrintRoute {
        const char* name;
        QString menuItem;
    };
    static std::vector<PrintRoute> PrintRoutes()
    {
        return {{"Print current", "CL_Menu_File_Print_Current"}, {"Print all", "CL_Menu_File_Print_All"}};
    }
    // Runs `route` to its end; a preview that shows is closed without Print, and counted.
    int PrintClosingAnyPreview(const PrintRoute& route)
    {
        int shown = 0;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&shown] {
            if (auto* preview = dynamic_cast<cuiPreview*>(QApplication::activeModalWidget())) {
                ++shown;
                preview->reject();
            }
        });
        poll.start(10);
        program.ChooseFromFileMenu(route.menuItem);
        RunQueuedJob();
        return shown;
    }
    static std::string Message(const char* key) { return GetGtexMessage(GTexService::Current(), key); }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(program.folder.Path()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }

    void ExpectDocumentUntouched()
    {
        EXPECT_TRUE(std::ranges::equal(program.Controller().CurrentImage().Bytes(), before));
        EXPECT_FALSE(program.Controller().Document().ModifiedFlag());
        EXPECT_FALSE(program.Controller().IsLocked());
    }

    // A termination signal while the preview is up, or while Print All's queue prints:
    // nobody is there to finish the job, so the preview goes, the queue stops at its next
    // sheet, and the window closes as soon as they have let the lock go, asking nothing.
    void ExpectATerminationSignalEndsTheProgram(bool queuePrinting)
    {
        platform::TerminationSignals termination([this] { program.Form().Terminate(); });
        PrintTo("all.pdf");
        auto* poll = new QTimer(&program.Form());
        QObject::connect(poll, &QTimer::timeout, poll, [poll, queuePrinting] {
            auto* preview = dynamic_cast<cuiPreview*>(QApplication::activeModalWidget());
            if (!preview)
                return;
            poll->stop();
            if (queuePrinting)
                QTest::mouseClick(Button(*preview, "Print"), Qt::LeftButton);
            else
                std::raise(SIGTERM);
        });
        poll->start(10);
        program.ChooseFromFileMenu("CL_Menu_File_Print_All");
        if (queuePrinting) {
            ASSERT_TRUE(program.Controller().IsLocked()) << "the job draws from its timer";
            std::raise(SIGTERM);
        }
        for (int tick = 0; tick < 10 && program.Form().isVisible(); ++tick)
            program.Settle(50);

        EXPECT_FALSE(program.Form().isVisible());
        EXPECT_FALSE(program.Controller().IsLocked());
        EXPECT_TRUE(program.prompter.boxes.empty());
        EXPECT_EQ(program.Controller().Ending().ExitStatus(), 0);
    }

    // The File menu's `item` run as its click runs it, with Print pressed in the preview,
    // and no step of the job drawn yet.
    void StartJob(const QString& item)
    {
        auto* action = program.Form().findChild<QAction*>(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        PressPrintInThePreview([](cuiPreview&) {});
        action->trigger();
        ASSERT_TRUE(program.Controller().IsLocked()) << "the job draws from its timer";
    }

    // The sheets of `route` as the job prints them: the open sheet, or the tree's in tree
    // order, the multiple table standing for its sixteen tables.
    std::vector<std::string> JobSheets(const PrintRoute& route)
    {
        if (route.menuItem == "CL_Menu_File_Print_Current")
            return {program.OpenSheet()->GetSheetRef()};
        std::vector<std::string> queue;
        for (const std::string& reference : program.Form().TreeSheetReferences(TreeNodes::kAllNodes)) {
            if (SheetRef::Parse(reference).key == indMain::kMultipleTableSheet)
                program.Controller().AddMultipleTableSheets(queue);
            else
                queue.push_back(reference);
        }
        return queue;
    }

    // `sheets` laid out and drawn whole, each in one call of the page code, into the PDF
    // file `name`, as a job drew them before it drew a page a step.
    std::filesystem::path PrintWholeSheets(const std::vector<std::string>& sheets, const std::string& name)
    {
        indMain& main = program.Controller();
        const std::filesystem::path pdf = program.folder.Path(name);
        platform::QtPrintDevice device(nullptr, platform::QtPrintDevice::PdfFile(QString::fromStdString(pdf.string())));
        EXPECT_TRUE(device.Setup());
        PageRenderer renderer([&main](const PaperSheetRequest& request) { return main.MakePaperSheet(request); },
                              [&main](const cuiSheet& sheet) {
                                  return main.Model().GetOwnTableFlag(sheet.DefaultCell().Category);
                              },
                              PageTexts::Read(GTexService::Current(), EnvironService::Current().Revision));
        const platform::PaintRect margins = PrintLayout::MarginsFromText(renderer.Texts().margins, device.Dpi(),
                                                                         device.PageSize().x, device.PageSize().y);
        EXPECT_TRUE(device.Begin());
        bool pagePrinted = false;
        for (const std::string& sheet : sheets)
            renderer.RenderPage(device, sheet, margins, EnvironService::Current().FontSizePrinter,
                                PageRenderer::Output::Print, nullptr, {}, pagePrinted);
        EXPECT_TRUE(device.End());
        main.Model().PrintFlag = false;
        return pdf;
    }

    ProgramHarness program;
    std::vector<uint8_t> before;
    int previewPages = -1;
};

TEST_F(PrintWindowTest, TheChannelListPrintsThroughThePreviewToAPdf)
{
    const std::filesystem::path pdf = PrintTo("channels.pdf");
    PressPrintInThePreview([](cuiPreview& preview) {
        EXPECT_EQ(preview.StatusText().toStdString(), " 1 / " + std::to_string(PageCount(preview)));
        EXPECT_GT(PageCount(preview), 1);
        EXPECT_TRUE(preview.isModal());
        // As large as the page allows, inside the work area.
        const Rect area = platform::GetMainWorkArea();
        EXPECT_TRUE(QRect(area.left, area.top, area.width, area.height).contains(preview.frameGeometry()))
            << preview.frameGeometry().x() << "," << preview.frameGeometry().y() << " "
            << preview.frameGeometry().width() << "x" << preview.frameGeometry().height();
        QTest::keyClick(preview.PageEdit(), Qt::Key_PageDown);
        EXPECT_EQ(preview.StatusText().toStdString(), " 2 / " + std::to_string(PageCount(preview)));
        // Enter in the page edit goes to the typed page and never prints.
        preview.PageEdit()->setText("1");
        QTest::keyClick(preview.PageEdit(), Qt::Key_Return);
        EXPECT_TRUE(preview.isVisible());
        EXPECT_EQ(preview.StatusText().toStdString(), " 1 / " + std::to_string(PageCount(preview)));
        // The page shows the rows: the grey number column runs down the page.
        const QImage page = preview.PageImage();
        int inked = 0;
        for (int y = page.height() / 4; y < page.height() * 3 / 4; ++y)
            inked += page.pixel(page.width() * 10 / 210 + 5, y) != QColor(Qt::white).rgb(); // 10 mm in
        EXPECT_GT(inked, page.height() / 3);
        if (const std::string path = Shot("print-preview.png"); !path.empty())
            preview.grab().save(QString::fromStdString(path));
    });
    program.ChooseFromFileMenu("CL_Menu_File_Print_Current");
    RunQueuedJob();

    if (const std::string path = Shot("channels.pdf"); !path.empty())
        std::filesystem::copy_file(pdf, path, std::filesystem::copy_options::overwrite_existing);
    ASSERT_GT(previewPages, 1);
    EXPECT_EQ(testing_support::PdfPageCount(pdf), previewPages);
    const auto pages = testing_support::PdfPageTexts(pdf);
    ASSERT_EQ(static_cast<int>(pages.size()), previewPages);
    const auto holds = [](const std::string& page, const std::string& text) {
        return page.find(text) != std::string::npos;
    };
    for (const char* text : {"Channel list", "Rev. 1.00", "QARN Inc", "RX frequency", kFirstShown})
        EXPECT_TRUE(holds(pages.front(), text)) << text << " on page 1:\n" << pages.front();
    EXPECT_FALSE(holds(pages.front(), kLastShown));
    for (const char* text : {"Channel list", "RX frequency", kLastShown})
        EXPECT_TRUE(holds(pages.back(), text)) << text << " on the last page:\n" << pages.back();

    const auto words = testing_support::PdfWords(pdf);
    ASSERT_FALSE(words.empty());
    const auto title = std::ranges::find(words.front().words, "Channel", &testing_support::PdfWord::text);
    ASSERT_NE(title, words.front().words.end());
    EXPECT_NEAR(title->xMin, kMarginPoints, 1.0) << "the title starts 10 mm inside the edge";
    EXPECT_GE(title->yMin, kMarginPoints - 1.0);
    for (const auto& word : words.front().words)
        EXPECT_LE(word.xMax, words.front().width - kMarginPoints + 0.5) << word.text;
    ExpectDocumentUntouched();
}

// The page is fitted to the window before it is first painted, and the window with its
// frame stays inside the work area.
TEST_F(PrintWindowTest, ThePreviewFirstPaintsTheWholePage)
{
    struct FirstPaint : QObject {
        QSize pixmap, viewport;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* label = qobject_cast<QLabel*>(watched);
            if (event->type() != QEvent::Paint || !label || pixmap.isValid())
                return false;
            for (QWidget* up = label->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up); scroll && scroll->widget() == label &&
                                                                   dynamic_cast<cuiPreview*>(scroll->window())) {
                    pixmap = label->pixmap().size();
                    viewport = scroll->viewport()->size();
                }
            return false;
        }
    } firstPaint;
    qApp->installEventFilter(&firstPaint);
    PrintTo("fit.pdf");
    QRect frame, area;
    PressPrintInThePreview([&](cuiPreview& preview) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return firstPaint.pixmap.isValid(); }, 2000)) << "no paint";
        frame = preview.frameGeometry();
        const Rect work = platform::GetMainWorkArea();
        area = QRect(work.left, work.top, work.width, work.height);
    });
    program.ChooseFromFileMenu("CL_Menu_File_Print_Current");
    qApp->removeEventFilter(&firstPaint);

    ASSERT_TRUE(firstPaint.pixmap.isValid()) << "the page was never painted";
    const QSize page = firstPaint.pixmap, viewport = firstPaint.viewport;
    EXPECT_TRUE(page.width() <= viewport.width() && page.height() <= viewport.height())
        << page.width() << "x" << page.height() << " in " << viewport.width() << "x" << viewport.height();
    EXPECT_TRUE(page.width() == viewport.width() || page.height() == viewport.height())
        << page.width() << "x" << page.height() << " in " << viewport.width() << "x" << viewport.height();
    EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                      << frame.height();
}

// Paper numbers a bank's channels itself, whichever sheet is open on screen, and
// leaves out the row for a new channel.
TEST_F(PrintWindowTest, PrintAllNumbersTheMemoryChannelsOfTheirBank)
{
    const std::filesystem::path pdf = PrintTo("all-banks.pdf");
    PressPrintInThePreview([](cuiPreview&) {});
    program.ChooseFromFileMenu("CL_Menu_File_Print_All");
    RunQueuedJob();

    std::vector<std::string> others;
    EXPECT_EQ(ChannelNumbers(testing_support::PdfPageTexts(pdf), others), BankNumbers());
    EXPECT_EQ(std::ranges::count(others, "New"), 0);
}

TEST_F(PrintWindowTest, TheOpenBankSheetPrintsItsChannelsWithoutTheNewRow)
{
    program.OpenNode("[St_ChBank]GI_Sheet_Mch_Bank,Bank 0");
    ASSERT_EQ(program.OpenSheet()->Key(), "GI_Sheet_Mch_Bank");
    const std::filesystem::path pdf = PrintTo("bank.pdf");
    PressPrintInThePreview([](cuiPreview&) {});
    program.ChooseFromFileMenu("CL_Menu_File_Print_Current");
    RunQueuedJob();

    std::vector<std::string> others;
    EXPECT_EQ(ChannelNumbers(testing_support::PdfPageTexts(pdf), others), BankNumbers());
    EXPECT_EQ(std::ranges::count(others, "New"), 0);
    // The screen keeps its row for a new channel.
    const cuiSheet& shown = *program.OpenSheet();
    EXPECT_EQ(shown.Grid().RowCount(), 5 + 500 + 1);
}

TEST_F(PrintWindowTest, PrintAllPrintsEverySheetWhileTheWindowStaysLocked)
{
    const std::filesystem::path pdf = PrintTo("all.pdf");
    PressPrintInThePreview([](cuiPreview&) {});
    program.ChooseFromFileMenu("CL_Menu_File_Print_All");

    ASSERT_GT(previewPages, 0);
    EXPECT_TRUE(program.Controller().IsLocked()) << "the job draws from its timer";
    PrintingDialog* dialog = program.Form().PrintingWindow();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->AbortButton()->text().toStdString(), "Abort");
    if (const std::string path = Shot("printing-dialog.png"); !path.empty())
        dialog->grab().save(QString::fromStdString(path));
    RunQueuedJob();
    EXPECT_EQ(program.Form().PrintingWindow(), nullptr);

    EXPECT_EQ(testing_support::PdfPageCount(pdf), previewPages);
    const auto pages = testing_support::PdfPageTexts(pdf);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(pages.front().find("Channel list"), std::string::npos) << "the tree's first sheet comes first";
    ExpectDocumentUntouched();
}

TEST_F(PrintWindowTest, ATerminationSignalWhileThePreviewIsUpEndsTheProgram)
{
    ExpectATerminationSignalEndsTheProgram(false);
}

TEST_F(PrintWindowTest, ATerminationSignalWhilePrintAllPrintsEndsTheProgram)
{
    ExpectATerminationSignalEndsTheProgram(true);
}

// Both jobs draw a page a step of their timer, and the printing window's Abort, a click
// the event loop delivers between two steps, ends the job at once: the PDF holds the
// pages drawn before it, the job's first pages, and nothing more.
TEST_F(PrintWindowTest, TheAbortOfThePrintingWindowActsBetweenTwoPages)
{
    for (const PrintRoute& route : PrintRoutes()) {
        SCOPED_TRACE(route.name);
        const auto whole = testing_support::PdfPageTexts(PrintWholeSheets(JobSheets(route), "whole.pdf"));
        ASSERT_GT(whole.size(), 2u);
        const std::filesystem::path pdf = PrintTo("aborted.pdf");
        StartJob(route.menuItem);
        for (int step = 0; step < 3; ++step) // the document begun and the first sheet built, two pages
            program.Settle(cuiPrinter::kStepMs);
        PrintingDialog* dialog = program.Form().PrintingWindow();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(dialog->AbortButton(), Qt::LeftButton);
        program.Settle(cuiPrinter::kStepMs);

        EXPECT_FALSE(program.Controller().IsLocked()) << "the job ended at its next step";
        EXPECT_EQ(program.Form().PrintingWindow(), nullptr);
        program.Settle(10 * cuiPrinter::kTickMs);
        const auto pages = testing_support::PdfPageTexts(pdf);
        EXPECT_EQ(pages, std::vector<std::string>(whole.begin(), whole.begin() + 2));
        ExpectDocumentUntouched();
    }
}

// A job drawn a page a step gives the PDF the whole sheets gave in one call each: the
// same pages with the same texts, page for page.
TEST_F(PrintWindowTest, BothJobsPrintTheSamePagesAsTheWholeSheetsDrawnAtOnce)
{
    for (const PrintRoute& route : PrintRoutes()) {
        SCOPED_TRACE(route.name);
        const auto whole = testing_support::PdfPageTexts(PrintWholeSheets(JobSheets(route), "whole.pdf"));
        const std::filesystem::path pdf = PrintTo("job.pdf");
        StartJob(route.menuItem);
        int steps = 0;
        while (program.Controller().IsLocked() && steps++ < 5000)
            program.Settle(cuiPrinter::kStepMs);
        EXPECT_GT(steps, static_cast<int>(whole.size())) << "a page a step at most";
        EXPECT_EQ(previewPages, static_cast<int>(whole.size()));
        const auto pages = testing_support::PdfPageTexts(pdf);
        ASSERT_EQ(pages.size(), whole.size());
        for (size_t page = 0; page < pages.size(); ++page)
            EXPECT_EQ(pages[page], whole[page]) << "page " << page + 1;
        ExpectDocumentUntouched();
    }
}

// A termination while Print all sheets writes its PDF: the job did not come to its end,
// so it writes nothing. The older PDF of that name stays byte for byte, nothing is left
// beside it, and standard error says why (no box would be read); the program ends with 0.
TEST_F(PrintWindowTest, ATerminationCuttingPrintAllKeepsTheOlderPdfAndSaysSo)
{
    platform::TerminationSignals termination([this] { program.Form().Terminate(); });
    const std::string older = "%PDF-1.4 an older job, whole\n";
    const std::filesystem::path pdf = PrintTo("older.pdf");
    program.folder.Write("older.pdf", older);
    const std::vector<std::string> entries = Entries();
    PressPrintInThePreview([](cuiPreview&) {});
    program.ChooseFromFileMenu("CL_Menu_File_Print_All");
    ASSERT_TRUE(program.Controller().IsLocked()) << "the job draws a page a step";
    for (int step = 0; step < 5; ++step)
        program.Settle(cuiPrinter::kStepMs);
    ASSERT_TRUE(program.Form().Printer().IsActive()) << "pages are on their way";

    testing::internal::CaptureStderr();
    std::raise(SIGTERM);
    // The signal is taken between two pages; the window's close then waits for its idle task.
    program.Settle(cuiPrinter::kStepMs);
    for (int tick = 0; tick < 10 && program.Form().isVisible(); ++tick)
        program.Settle(50);
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(program.Form().isVisible());
    EXPECT_FALSE(program.Form().Printer().IsActive());
    EXPECT_TRUE(testing_support::ReadFileBytes(pdf) == older) << "the older PDF was replaced";
    EXPECT_EQ(Entries(), entries) << "nothing left beside it";
    const std::string line = GTexService::Current().GetLine("GI_Sys_AppTitle", 0) + ": " +
                             Message("GI_Sys_Printer_Cut") + "\n" + Message("GI_Sys_Printer_FileKept") + "\n";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_TRUE(program.prompter.boxes.empty()) << program.prompter.boxes.front().text;
    EXPECT_EQ(program.Controller().Ending().ExitStatus(), 0);
}

// A pipe, a link to a device or a folder named as the PDF: refused with its box before
// the preview, never opened (a pipe would hang the program), and left as it was.
TEST_F(PrintWindowTest, APdfNameThatIsNoFileIsRefusedBeforeThePreview)
{
    for (const auto& kind : testing_support::kNotRegularFiles) {
        const std::filesystem::path path = PrintTo(std::string(kind.name) + ".pdf");
        if (!kind.make(path.string()))
            continue; // a device node needs root
        for (const PrintRoute& route : PrintRoutes()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + route.name);
            program.prompter.boxes.clear();
            testing_support::PipeRescue rescue(path);
            EXPECT_EQ(PrintClosingAnyPreview(route), 0) << "a preview showed";
            ASSERT_EQ(program.prompter.boxes.size(), 1u);
            EXPECT_EQ(program.prompter.boxes[0].text,
                      SafeFormat(Message("GI_Sys_Printer_NoFile"), {path.string()}));
            EXPECT_FALSE(rescue.Rescued()) << "the name was opened";
            EXPECT_TRUE(kind.unchanged(path.string()));
            ExpectDocumentUntouched();
        }
    }
}

// In Qt's print dialog a pipe named as the PDF is refused inside the dialog, in the
// language shown: the dialog stays open naming why, the pipe is never opened, and closing
// the dialog ends the job with nothing shown or printed.
TEST_F(PrintWindowTest, ThePrintDialogRefusesAPipeInsideItselfInTheLanguageShown)
{
    const std::string pipe = program.folder.Path("pipe.pdf").string();
    ASSERT_TRUE(testing_support::kNotRegularFiles[0].make(pipe));
    std::vector<std::string> notes;
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language == 0 ? "English" : "German");
        program.ShowLanguage(language);
        QPrinter& printer = program.Form().Printer().Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pipe));
        program.prompter.boxes.clear();
        // Presses the dialog's Print, looks at the dialog a while, then cancels it.
        int presses = 0, looks = 0;
        QString note;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (presses++ == 0) {
                QPushButton* print = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                QMetaObject::invokeMethod(print, &QPushButton::click, Qt::QueuedConnection);
                return;
            }
            if (++looks < 3)
                return;
            if (auto* label = dialog->findChild<QLabel*>(platform::QtPrintDevice::kNoFileNote); label && label->isVisible())
                note = label->text();
            if (const std::string path = Shot(language == 0 ? "print-dialog-pipe.png" : "print-dialog-pipe-de.png");
                !path.empty())
                dialog->grab().save(QString::fromStdString(path));
            dialog->reject();
        });
        poll.start(20);
        testing_support::PipeRescue rescue(pipe);
        EXPECT_EQ(PrintClosingAnyPreview(PrintRoutes().front()), 0) << "a preview showed";
        poll.stop();

        EXPECT_EQ(looks, 3) << "the dialog stayed open after its Print";
        EXPECT_EQ(note.toStdString(), SafeFormat(Message("GI_Sys_Printer_NotAFile"), {pipe}));
        EXPECT_TRUE(program.prompter.boxes.empty());
        EXPECT_FALSE(rescue.Rescued()) << "the pipe was opened";
        EXPECT_TRUE(std::filesystem::is_fifo(pipe));
        ExpectDocumentUntouched();
        notes.push_back(note.toStdString());
    }
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_NE(notes[0], notes[1]) << "the German dialog speaks German";
}

// The disk fills while the PDF is written: the older PDF of that name stays whole, nothing
// is left beside it, and the box says the file is as it was, and why.
TEST_F(PrintWindowTest, AFullDiskKeepsTheOlderPdfAndTheBoxSaysWhy)
{
    const std::string older = "%PDF-1.4 an older job, whole\n";
    const std::string expected =
        Message("GI_Sys_Printer_Failed") + "\n\n" + Message("GI_Sys_Printer_FileKept") + "\n\n" +
        SafeFormat(GTexService::Current().GetText("GI_Mess_FileErr_Reason"),
                   {std::make_error_code(std::errc::file_too_large).message()});
    for (const PrintRoute& route : PrintRoutes()) {
        SCOPED_TRACE(route.name);
        const std::filesystem::path pdf = PrintTo("older.pdf");
        program.folder.Write("older.pdf", older);
        const std::vector<std::string> entries = Entries();
        program.prompter.boxes.clear();
        {
            testing_support::FileSizeLimit full(4096);
            PressPrintInThePreview([](cuiPreview&) {});
            program.ChooseFromFileMenu(route.menuItem);
            RunQueuedJob();
        }
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, expected);
        EXPECT_EQ(testing_support::ReadFileBytes(pdf), older);
        EXPECT_EQ(Entries(), entries) << "nothing left beside it";
        ExpectDocumentUntouched();
    }
}

} // namespace
