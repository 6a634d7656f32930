/*
 * Shows the printing dialog and checks that neither Escape nor close() hides it or aborts, that
 * one click of its default button calls the abort callback once, and how its label and button are
 * laid out.
 */
#include "app/PrintingDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

TEST(PrintingDialog, ItsButtonAsksTheJobToStopAndNothingElseClosesIt)
{
    int aborts = 0;
    PrintingDialog dialog(nullptr, "Printing", "Printing the sheets...", "Abort", [&] { ++aborts; });
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Printing");
    EXPECT_TRUE(dialog.AbortButton()->isDefault());

    QTest::keyClick(&dialog, Qt::Key_Escape);
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(aborts, 0);

    dialog.AbortButton()->click();
    EXPECT_EQ(aborts, 1);

    // The label sits two label heights down and the button inside the window.
    const QLabel* label = dialog.Label();
    // For example, a label 20 high and 100 wide must sit at y 40 in a window 200 wide.
    EXPECT_EQ(label->y(), 2 * label->height());
    EXPECT_EQ(dialog.width(), 2 * label->width());
    const QRect button = dialog.AbortButton()->geometry();
    EXPECT_TRUE(dialog.rect().contains(button)) << button.x() << "," << button.y();
    EXPECT_GE(button.width(), label->width());
}
