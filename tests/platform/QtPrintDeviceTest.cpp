#include "platform/qt/QtPrintDevice.h"

#include "foundation/FontSpec.h"
#include "platform/qt/QtPrompter.h"
#include "tests/support/NotRegularFiles.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempFolder.h"
#include "tests/support/Unprivileged.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

using platform::QtPrintDevice;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

// 236 pixels at 600 dpi, the 10 mm margin, in points.
constexpr double kMarginPoints = 236 * 72.0 / 600;

FontSpec TextFont(int pixels)
{
    FontSpec font;
    font.height = -pixels;
    return font;
}

TEST(QtPrintDevice, AlwaysHasAPrinterBecausePdfOutputIsAlwaysThere)
{
    QtPrintDevice device(nullptr, [](QPrinter&) { return false; });
    EXPECT_TRUE(device.HasPrinter());
    EXPECT_FALSE(device.Setup());
    EXPECT_FALSE(device.IsActive());
}

TEST(QtPrintDevice, EveryJobStartsAtOneCopyAndKeepsTheDialogsChoice)
{
    int copiesSeen = 0;
    QtPrintDevice device(nullptr, [&](QPrinter& printer) {
        copiesSeen = printer.copyCount();
        printer.setCopyCount(3);
        return true;
    });
    ASSERT_TRUE(device.Setup());
    EXPECT_EQ(device.Printer().copyCount(), 3);
    ASSERT_TRUE(device.Setup());
    EXPECT_EQ(copiesSeen, 1);
}

TEST(QtPrintDevice, WritesEveryPageOfAPdfWithTextWhereItWasDrawn)
{
    TempFolder folder;
    const std::filesystem::path pdf = folder.Path("job.pdf");
    QtPrintDevice device(nullptr, QtPrintDevice::PdfFile(QString::fromStdString(pdf.string())));
    ASSERT_TRUE(device.Setup());
    EXPECT_EQ(device.Dpi(), 600);
    // A4 with no device margins: 595 x 842 points.
    EXPECT_EQ(device.PageSize().x, 4958);
    EXPECT_EQ(device.PageSize().y, 7017);

    ASSERT_TRUE(device.Begin());
    const int width = device.PageSize().x;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) {
            ASSERT_TRUE(device.NewPage());
        }
        platform::Painter& canvas = device.Canvas();
        EXPECT_EQ(canvas.PixelsPerInch(), 600);
        canvas.SetFont(TextFont(83));
        canvas.DrawText(236, 236, "Wörterbuch" + std::to_string(page), {0, 0, width, 1000});
        const std::string right = "Right";
        canvas.DrawText(width - 236 - canvas.TextWidth(right), 500, right, {0, 0, width, 1000});
    }
    device.End();
    EXPECT_FALSE(device.IsActive());

    EXPECT_EQ(testing_support::PdfPageCount(pdf), 3);
    const auto texts = testing_support::PdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 3u);
    for (int page = 1; page <= 3; ++page)
        EXPECT_NE(texts[page - 1].find("Wörterbuch" + std::to_string(page)), std::string::npos) << texts[page - 1];

    const auto words = testing_support::PdfWords(pdf);
    ASSERT_EQ(words.size(), 3u);
    ASSERT_EQ(words[0].words.size(), 2u);
    EXPECT_NEAR(words[0].words[0].xMin, kMarginPoints, 0.5);
    EXPECT_LE(words[0].words[1].xMax, words[0].width - kMarginPoints + 0.5);
}

// Three pages of text, and the document ended; answers End().
bool PrintThreePages(platform::PrintDevice& device)
{
    if (!device.Begin())
        return false;
    for (int page = 1; page <= 3; ++page) {
        if (page > 1 && !device.NewPage())
            break;
        device.Canvas().SetFont(TextFont(83));
        device.Canvas().DrawText(236, 236, "Page " + std::to_string(page), {0, 0, 4000, 1000});
    }
    return device.End();
}

std::vector<std::string> Entries(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(QtPrintDevice, AJobThatCannotStartSaysSoAndLeavesNothingOpen)
{
    TempFolder folder;
    // A folder as the output name, as the print dialog leaves it when no file is typed.
    QtPrintDevice device(nullptr, QtPrintDevice::PdfFile(QString::fromStdString(folder.Path().string())));
    ASSERT_TRUE(device.Setup());
    EXPECT_FALSE(device.Begin());
    EXPECT_FALSE(device.IsActive());
    EXPECT_FALSE(device.NewPage());
    device.End();
}

// A pipe, a link to a device, a folder as the PDF's name: the document does not start,
// nothing opens the name (a pipe would wait for a reader for good) and it stays as it was.
TEST(QtPrintDevice, ANameThatIsNoFileIsNeverOpened)
{
    TempFolder folder;
    for (const auto& kind : testing_support::kNotRegularFiles) {
        SCOPED_TRACE(kind.name);
        const std::string path = folder.Path(std::string(kind.name) + ".pdf").string();
        if (!kind.make(path))
            continue; // a device node needs root
        QtPrintDevice device(nullptr, QtPrintDevice::PdfFile(QString::fromStdString(path)));
        ASSERT_TRUE(device.Setup());
        EXPECT_EQ(device.OutputFile(), path);
        testing_support::PipeRescue rescue(path);
        EXPECT_FALSE(PrintThreePages(device));
        EXPECT_FALSE(device.IsActive());
        EXPECT_FALSE(rescue.Rescued()) << "the name was opened";
        EXPECT_TRUE(kind.unchanged(path));
    }
}

// The disk fills while the PDF is written: the older PDF of that name stays whole, the
// device says why, and nothing is left beside it. With room again, the job is written.
TEST(QtPrintDevice, APdfThatCannotBeWrittenWholeLeavesTheOlderFile)
{
    TempFolder folder;
    const std::string older = "%PDF-1.4 the older job, whole\n";
    const std::filesystem::path pdf = folder.Write("job.pdf", older);
    QtPrintDevice device(nullptr, QtPrintDevice::PdfFile(QString::fromStdString(pdf.string())));
    ASSERT_TRUE(device.Setup());
    constexpr unsigned long kRoom = 4096;
    {
        testing_support::FileSizeLimit full(kRoom);
        EXPECT_FALSE(PrintThreePages(device));
    }
    EXPECT_EQ(device.Fault(), std::errc::file_too_large);
    EXPECT_EQ(ReadFileBytes(pdf), older);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"job.pdf"});

    EXPECT_TRUE(PrintThreePages(device));
    EXPECT_FALSE(device.Fault());
    EXPECT_GT(std::filesystem::file_size(pdf), kRoom) << "the job needs more than the room there was";
    EXPECT_EQ(testing_support::PdfPageCount(pdf), 3);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"job.pdf"});
}

// Qt's own print dialog tries a PDF name by opening it to append before it accepts; a
// pipe there would hang its Print button. A folder, a device or a pipe named there is
// refused inside the dialog, unopened: the dialog stays open and says why, until the name
// changes. A regular file or a new name goes through as it always did.
TEST(QtPrintDevice, ThePrintDialogRefusesANameThatIsNoFileAndStaysOpen)
{
    TempFolder folder;
    // Someone is there to answer the dialog: the program's prompter for a person.
    platform::QtPrompter person;
    platform::PrompterService::Scoped personInstalled(person);
    struct Case {
        std::string name;
        bool (*make)(const std::string& path);
        bool (*unchanged)(const std::string& path);
        bool refused;
    };
    std::vector<Case> cases;
    for (const auto& kind : testing_support::kNotRegularFiles)
        cases.push_back({kind.name, kind.make, kind.unchanged, true});
    cases.push_back({"New", [](const std::string&) { return true; }, [](const std::string&) { return true; }, false});
    cases.push_back({"Regular",
                     [](const std::string& path) { return std::ofstream(path).good(); },
                     [](const std::string&) { return true; }, false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Path(c.name + ".pdf").string();
        if (!c.make(path))
            continue; // a device node needs root
        QtPrintDevice device(nullptr);
        device.SetNoFileText([](const QString& name) { return "Not a file: " + name; });
        device.Printer().setOutputFormat(QPrinter::PdfFormat);
        device.Printer().setOutputFileName(QString::fromStdString(path));

        // Presses the dialog's Print once, then looks at it a while and cancels it; Qt's
        // own question whether to overwrite a file is answered Yes, any other box closed.
        int presses = 0, looks = 0, asked = 0;
        QString note;
        bool noteShown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible()) {
                    ++asked;
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                        yes->click();
                    else
                        box->reject();
                    return;
                }
            auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            if (presses == 0) {
                ++presses;
                auto* buttons = dialog->findChild<QDialogButtonBox*>();
                ASSERT_NE(buttons, nullptr);
                // Queued: the poll must go on while the press runs what it runs.
                QMetaObject::invokeMethod(buttons->button(QDialogButtonBox::Ok), &QPushButton::click,
                                          Qt::QueuedConnection);
                return;
            }
            if (++looks < 3)
                return;
            if (auto* label = dialog->findChild<QLabel*>(QtPrintDevice::kNoFileNote)) {
                note = label->text();
                noteShown = label->isVisible();
            }
            dialog->reject();
        });
        poll.start(20);
        std::optional<testing_support::PipeRescue> rescue;
        if (std::filesystem::is_fifo(path))
            rescue.emplace(path);
        const bool accepted = device.Setup();
        poll.stop();

        EXPECT_EQ(presses, 1);
        EXPECT_EQ(asked, c.name == "Regular" ? 1 : 0) << "Qt asks only whether to overwrite a file";
        EXPECT_EQ(accepted, !c.refused);
        EXPECT_EQ(noteShown, c.refused);
        if (c.refused) {
            EXPECT_EQ(looks, 3) << "the dialog stayed open";
            EXPECT_EQ(note.toStdString(), "Not a file: " + path);
        } else {
            EXPECT_EQ(device.OutputFile(), path);
        }
        EXPECT_FALSE(rescue && rescue->Rescued()) << "the dialog opened the pipe";
        EXPECT_TRUE(c.unchanged(path));
    }
}

} // namespace
