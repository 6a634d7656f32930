#include "platform/qt/QtPrintDevice.h"

#include "foundation/FontSpec.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::QtPrintDevice;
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

} // namespace
