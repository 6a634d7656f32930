// Expert mode from the command line with its status panel, and the typed word "version".
#include "tests/app/MainFixture.h"
#include "tests/support/ProgramHarness.h"

#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/iuiTree.h"

#include <QImage>
#include <QLabel>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::MainFixture;
using testing_support::ProgramHarness;

// ---- the command line ----

struct ArgumentCase {
    // The whole command line, the program's own path included; the last two cases show that the
    // first entry is checked as well.
    std::vector<std::string> arguments;
    // Whether these arguments turn expert mode on, and so whether exactly one "[ EXPERT ]" panel
    // is expected.
    bool expert;
};

class ExpertArgumentTest : public MainFixture, public testing::WithParamInterface<ArgumentCase> {};

TEST_P(ExpertArgumentTest, TheWholeOptionInAnyCaseShowsOnePanel)
{
    // The arguments are set before BuildWindow, so the window is built with them already in place.
    main.SetArguments(GetParam().arguments);
    BuildWindow();

    EXPECT_EQ(main.ExpertMode(), GetParam().expert);
    // One panel in expert mode and none otherwise; a second panel from a repeated "/expert" would
    // fail this comparison.
    const std::vector<std::string> panels = GetParam().expert ? std::vector<std::string>{"[ EXPERT ]"}
                                                              : std::vector<std::string>{};
    EXPECT_EQ(view.expertPanels, panels);
    EXPECT_EQ(main.ExpertText(), GetParam().expert ? "[ EXPERT ]" : "");
}

// Only the whole option "/expert" counts, in any mix of case; "/expertx", "-expert" and a bare
// "expert" leave expert mode off, and a repeated option still gives one panel.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExpertArgumentTest,
    testing::Values(ArgumentCase{{"/usr/bin/r5520"}, false}, ArgumentCase{{"/usr/bin/r5520", "/expert"}, true},
                    ArgumentCase{{"/usr/bin/r5520", "/EXPERT"}, true},
                    ArgumentCase{{"/usr/bin/r5520", "/expert", "/expert"}, true},
                    ArgumentCase{{"/usr/bin/r5520", "/expertx"}, false},
                    ArgumentCase{{"/usr/bin/r5520", "-expert"}, false},
                    ArgumentCase{{"/usr/bin/r5520", "expert"}, false},
                    // Every argument counts, the first one too.
                    ArgumentCase{{"/Expert"}, true}, ArgumentCase{{}, false}));

class ExpertModeTest : public MainFixture {};

TEST_F(ExpertModeTest, EnteringExpertModeAgainChangesNothing)
{
    BuildWindow();
    main.EnterExpertMode();
    // Entering a second time must neither add a panel nor change the text.
    main.EnterExpertMode();
    EXPECT_EQ(view.expertPanels, std::vector<std::string>{"[ EXPERT ]"});
    EXPECT_EQ(main.ExpertText(), "[ EXPERT ]");
}

// ---- the typed word ----

struct TypedCase {
    std::vector<std::string> typed; // one entry per key press
    // How many version boxes the typed keys should open.
    int boxes;
};

class TypedVersionTest : public MainFixture, public testing::WithParamInterface<TypedCase> {};

TEST_P(TypedVersionTest, ShowsTheVersionOncePerWord)
{
    BuildWindow();
    // Each entry is handed over as the text of one key press.
    for (const std::string& key : GetParam().typed)
        main.OnKeyTyped(key);

    // ASSERT rather than EXPECT, so a wrong count stops before the boxes are checked one by one.
    ASSERT_EQ(static_cast<int>(prompter.boxes.size()), GetParam().boxes);
    for (const auto& box : prompter.boxes) {
        EXPECT_EQ(box.title, "");
        // Every box has an empty title and exactly this text, with two spaces before the number.
        EXPECT_EQ(box.text, "version  4.05");
    }
}

// Splits a word into one-character strings, one per key press; "ver" gives {"v", "e", "r"}.
std::vector<std::string> Keys(const std::string& word)
{
    std::vector<std::string> keys;
    for (const char c : word)
        keys.emplace_back(1, c);
    return keys;
}

// Case is ignored; a stray letter before the word does not stop it; "versionversion" opens two
// boxes; a space inside the word breaks it; the last case shows the word is still found when keys
// give zero or two characters.
INSTANTIATE_TEST_SUITE_P(Words, TypedVersionTest,
                         testing::Values(TypedCase{Keys("version"), 1}, TypedCase{Keys("Version"), 1},
                                         TypedCase{Keys("VeRsIoN"), 1}, TypedCase{Keys("xversion"), 1},
                                         TypedCase{Keys("versio"), 0}, TypedCase{Keys("versionn"), 1},
                                         TypedCase{Keys("versionversion"), 2}, TypedCase{Keys("ver sion"), 0},
                                         // A key that gives no character, then one that gives two.
                                         TypedCase{{"ver", "", "si", "on"}, 1}));

// ---- the real window ----

class ExpertWindowTest : public testing::Test {
protected:
    // These accessors dereference the form's pointers, so Expert() is only usable once expert mode
    // has made its label.
    QLabel& Message() { return *program.Form().StatusLabel(); }
    QLabel& Expert() { return *program.Form().ExpertLabel(); }
    QStatusBar& Bar() { return *program.Form().statusBar(); }

    ProgramHarness program;
};

TEST_F(ExpertWindowTest, TheExpertPanelIsWhiteOnMaroonCentredAndAsWideAsItsTextAndTwoLetters)
{
    // No expert panel exists before expert mode is entered.
    ASSERT_EQ(program.Form().ExpertLabel(), nullptr);
    program.Controller().EnterExpertMode();
    program.Settle();

    ASSERT_NE(program.Form().ExpertLabel(), nullptr);
    EXPECT_EQ(Expert().text(), "[ EXPERT ]");
    EXPECT_TRUE(Expert().isVisible());
    EXPECT_EQ(Expert().alignment(), Qt::AlignCenter);
    const QFontMetrics metrics(Bar().font());
    // Expected width is the text's advance plus the advance of "XX", both measured in the status
    // bar's font.
    EXPECT_EQ(Expert().width(), metrics.horizontalAdvance("[ EXPERT ]") + metrics.horizontalAdvance("XX"));

    const QImage picture = Expert().grab().toImage();
    // Pixel (1, 1), near the corner and clear of the text, shows the maroon background.
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(0x80, 0x00, 0x00));
    // Some of the text is drawn in white, and only in the middle part of the panel.
    int whiteLeft = picture.width();
    // whiteRight starts at -1, so if no white pixel is found the ASSERT below stops the test.
    int whiteRight = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixelColor(x, y) == QColor(Qt::white)) {
                whiteLeft = std::min(whiteLeft, x);
                whiteRight = std::max(whiteRight, x);
            }
    ASSERT_GE(whiteRight, 0);
    // Centring compares the left margin with the right one: width 100 with white from 30 to 68
    // gives 30 against 31, a difference of 1.
    EXPECT_LE(std::abs(whiteLeft - (picture.width() - 1 - whiteRight)), 3);

    // The screenshot is saved only when this environment variable names a folder.
    if (const char* folder = std::getenv("R5520_SCREENSHOT_DIR"))
        Bar().grab().save(QString::fromUtf8(folder) + "/expert_status_bar.png");
}

// The message panel takes what the other panels leave of the width, but at least 100.
TEST_F(ExpertWindowTest, TheMessagePanelFillsTheRestOfTheStatusBar)
{
    program.Controller().EnterExpertMode();
    // The bar's own margins, spacing and size grip, the same at every width.
    std::optional<int> frame;
    for (const int formWidth : {1400, 800, 400}) {
        SCOPED_TRACE(formWidth);
        program.Form().resize(formWidth, 500);
        program.Settle();
        ASSERT_EQ(Bar().width(), formWidth);
        EXPECT_LT(Message().geometry().right(), Expert().geometry().left());
        // What neither panel takes: the bar's margins, spacing and size grip, which must be the
        // same at every width and at most 40.
        const int left = formWidth - Expert().width() - Message().width();
        if (!frame)
            frame = left;
        EXPECT_EQ(left, *frame);
        EXPECT_LE(left, 40);
    }
    // Narrower than the panels: the message keeps its 100.
    Bar().resize(150, Bar().height());
    program.Settle();
    EXPECT_EQ(Message().width(), 100);
}

TEST_F(ExpertWindowTest, VersionTypedOnTheTreeShowsTheBoxButNotInASheet)
{
    program.Form().FocusSheet(false);
    // Mixed case on the tree still opens the box.
    QTest::keyClicks(&program.Tree(), "Version");
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].text, "version  4.05");

    auto* grid = program.Form().findChild<cuiGrid*>();
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QTest::keyClicks(grid, "version");
    program.Settle();
    // Typed into a sheet's grid, the word opens no second box.
    EXPECT_EQ(program.prompter.boxes.size(), 1u);
}

} // namespace
