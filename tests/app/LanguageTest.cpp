// The display language changed while the window runs: everything that shows the main
// table's texts is built again from the new table, and back.
#include "tests/support/ProgramHarness.h"
#include "tests/support/ScopedVariable.h"

#include "app/cuiLanguage.h"
#include "cells/cmcCellObj.h"
#include "foundation/MeasureMultiLineText.h"
#include "platform/posix/SystemLanguage.h"
#include "platform/qt/QtTextMeasurer.h"
#include "sheets/GridGeometry.h"
#include "foundation/CellIds.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/indEnviron.h"
#include "sheets/cuiSheet.h"
#include "sheets/widgets/cuiFlector.h"
#include "sheets/widgets/cuiGrid.h"
#include "sheets/widgets/cuiMenu.h"
#include "sheets/widgets/cuiToolBar.h"
#include "sheets/widgets/iuiTree.h"

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using testing_support::ProgramHarness;

// What a person sees of one language: the first menu's caption, the first button's tool
// tip, the title, a tree node's caption and the channel list's title.
struct Shown {
    int language;
    const char* fileMenu;
    const char* newTip;
    const char* title;
    const char* networksNode;
    const char* channelSheet;
};

constexpr Shown kEnglish{0, "&File", "New", "R5520 Clone Programmer", "Networks", "Channel list"};
constexpr Shown kGerman{1, "&Datei", "Neu", "R5520 Programmiersoftware", "Netze", "Kanalliste"};

class LanguageTest : public testing::Test {
protected:
    void Switch(int language)
    {
        program.ShowLanguage(language);
    }

    QStringList TreeCaptions()
    {
        QStringList captions;
        for (const TreeNode* node : program.Tree().Nodes().InOrder())
            captions.push_back(QString::fromStdString(node->Caption()));
        return captions;
    }

    QAction* FileMenu() { return program.Form().menuBar()->actions().value(0); }

    void ExpectShown(const Shown& shown)
    {
        SCOPED_TRACE(shown.title);
        TForm1& form = program.Form();
        EXPECT_EQ(FileMenu()->text(), shown.fileMenu);
        const QAction* first = form.ToolBar().ActionAt(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->toolTip(), shown.newTip);
        EXPECT_TRUE(form.windowTitle().endsWith(shown.title)) << form.windowTitle().toStdString();
        EXPECT_TRUE(TreeCaptions().contains(shown.networksNode));
        ASSERT_NE(program.OpenSheet(), nullptr);
        EXPECT_EQ(program.OpenSheet()->GetTitle(), shown.channelSheet);
        EXPECT_EQ(EnvironService::Current().Language, shown.language);
    }

    ProgramHarness program;
};

TEST_F(LanguageTest, MenusToolBarCaptionTreeAndSheetFollowTheLanguageAndBack)
{
    ExpectShown(kEnglish);
    for (const Shown& shown : {kGerman, kEnglish}) {
        Switch(shown.language);
        ExpectShown(shown);
    }
}

// The old title must not stay beside the new one, and the reopened help table answers.
TEST_F(LanguageTest, TheCaptionHoldsNoTraceOfTheOldTitleAndTheHelpTableIsReopened)
{
    Switch(kGerman.language);
    EXPECT_FALSE(program.Form().windowTitle().contains(kEnglish.title));
    EXPECT_FALSE(HelpGTexService::Current().GetLine("GI_Help_Main", 0).empty());
}

// Rebuilt menus run their cells at once: with no recent file, no placeholder shows.
TEST_F(LanguageTest, TheRebuiltMenuShowsNoRecentPlaceholder)
{
    Switch(kGerman.language);
    for (const QAction* action : FileMenu()->menu()->actions())
        if (action->text().startsWith("Letzte Datei")) {
            EXPECT_FALSE(action->isVisible() && action->isEnabled()) << action->text().toStdString();
        }
}

// The cached selection lists were read in the old language.
TEST_F(LanguageTest, ListTextsComeFromTheNewTable)
{
    cmcFCache& cache = program.Controller().ListCache();
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Misc_OnOff", Flex0, 1), "On");
    Switch(kGerman.language);
    EXPECT_EQ(cache.GetText("GI_Sheet_Sel_Misc_OnOff", Flex0, 1), "Ein");
}

// The user stays where they were: the sheet open before the change is open after it.
TEST_F(LanguageTest, TheOpenSheetStaysOpenAtItsPlace)
{
    const TreeNode* networks = nullptr;
    for (const TreeNode* node : program.Tree().Nodes().InOrder())
        if (node->Caption() == kEnglish.networksNode)
            networks = node;
    ASSERT_NE(networks, nullptr);
    program.ClickTreeNode(*networks);
    ASSERT_NE(program.OpenSheet(), nullptr);
    const std::string reference = program.OpenSheet()->GetSheetRef();

    Switch(kGerman.language);
    ASSERT_NE(program.OpenSheet(), nullptr);
    EXPECT_EQ(program.OpenSheet()->GetSheetRef(), reference);
    EXPECT_EQ(program.OpenSheet()->GetTitle(), "Netze");
}

namespace {

// The headings of `sheet` that do not show whole in the columns they paint in (their own
// and the continuations after them), measured as the screen measures, with the padding a
// fitted column has.
std::vector<std::string> HeadingsCut(cuiSheet& sheet)
{
    platform::QtTextMeasurer screen;
    const GridGeometry& grid = sheet.Grid();
    std::vector<std::string> cut;
    for (int row = 0; row < grid.FixedRows(); ++row) {
        for (int col = 0; col < grid.ColCount(); ++col) {
            const cmcCellObj& cell = sheet.GetCell(col, row);
            if (cell.HasFlag(kCellFlagPlus))
                continue;
            int room = grid.ColWidth(col);
            for (int next = col + 1; next < grid.ColCount() && sheet.GetCell(next, row).HasFlag(kCellFlagPlus); ++next)
                room += grid.ColWidth(next);
            int width = 0;
            int height = 0;
            MeasureMultiLineText(screen, cuiSheet::EffectiveFont(cell), cell.Text(), width, height);
            if (width + 8 > room)
                cut.push_back(sheet.Key() + ": \"" + cell.Text() + "\" needs " + std::to_string(width + 8) +
                              " px, its column has " + std::to_string(room));
        }
    }
    return cut;
}

} // namespace

// The list sheets were shown in English, so their widths are stored; in German their
// longer headings still show whole: the widths are fitted to the new language's texts.
TEST_F(LanguageTest, TheListHeadingsShowWholeInTheLanguageSwitchedTo)
{
    const char* const lists[] = {
        "[St_Channels]GI_Sheet_ChannelList",  "[St_Channels]GI_Sheet_NetworkList",
        "[St_Channels]GI_Sheet_NetworkChannels", "[St_Channels]GI_Sheet_AddressList",
        "[St_Channels]GI_Sheet_PhoneLinkList", "[St_Channels]GI_Sheet_ProfileList",
    };
    for (const Shown& from : {kEnglish, kGerman}) {
        const Shown& to = from.language == kEnglish.language ? kGerman : kEnglish;
        SCOPED_TRACE(to.title);
        Switch(from.language);
        for (const char* list : lists)
            program.OpenNode(list);
        Switch(to.language);
        for (const char* list : lists) {
            program.OpenNode(list);
            ASSERT_NE(program.OpenSheet(), nullptr);
            EXPECT_THAT(HeadingsCut(*program.OpenSheet()), testing::IsEmpty());
        }
    }
}

namespace {

constexpr const char* kChannelList = "[St_Channels]GI_Sheet_ChannelList";

// The chooser the language dialog popped up; null when none shows.
cuiFlector* ShownChooser()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<cuiFlector*>(widget); shown && shown->isVisible())
            return shown;
    return nullptr;
}

// German chosen as a person chooses it: the Options menu's item, Enter on the language,
// Down to the next one, Enter, and OK.
void ChooseGerman(ProgramHarness& program)
{
    QAction* item = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang");
    ASSERT_NE(item, nullptr);
    item->trigger();
    QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(&dialog->View()->Grid(), Qt::Key_Return);
    program.Settle();
    cuiFlector* chooser = ShownChooser();
    ASSERT_NE(chooser, nullptr);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Down);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Return);
    program.Settle();
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    program.Settle();
    ASSERT_EQ(EnvironService::Current().Language, kGerman.language);
}

// A way the open sheet is built again while German is shown.
struct Rebuild {
    const char* name;
    void (*run)(ProgramHarness&);
};

const Rebuild kRebuilds[] = {
    {"New", [](ProgramHarness& program) { program.ChooseFromFileMenu("CL_Menu_File_New"); }},
    {"Open",
     [](ProgramHarness& program) {
         const std::string path = program.folder.Path("radio.qcf").string();
         program.prompter.fileAnswers.push_back(path);
         program.ChooseFromFileMenu("CL_Menu_File_SaveAs");
         program.prompter.fileAnswers.push_back(path);
         program.ChooseFromFileMenu("CL_Menu_File_Open");
     }},
    {"a model change",
     [](ProgramHarness& program) {
         program.prompter.answers.push_back(platform::Prompter::Answer::Ok);
         program.ChooseFromMenu("CL_Model_Aus");
     }},
};

// The channel list shows its German headings whole.
void ExpectHeadingsWhole(ProgramHarness& program)
{
    program.Settle();
    if (!program.OpenSheet() || program.OpenSheet()->GetSheetRef() != kChannelList)
        program.OpenNode(kChannelList);
    ASSERT_NE(program.OpenSheet(), nullptr);
    EXPECT_EQ(program.OpenSheet()->GetTitle(), kGerman.channelSheet);
    EXPECT_THAT(HeadingsCut(*program.OpenSheet()), testing::IsEmpty());
}

} // namespace

// The sheet shown in English when German is chosen goes after the German one is built;
// its widths are the English texts' and stay so: the German sheet built again over a
// new document, and the one of the next start, fit the German headings again.
TEST(LanguageRebuildTest, GermanHeadingsStayWholeWhenTheSheetIsBuiltAgainAndAfterAStart)
{
    for (const Rebuild& rebuild : kRebuilds) {
        SCOPED_TRACE(rebuild.name);
        testing_support::MemorySettingsStore kept;
        {
            ProgramHarness program(kept);
            program.OpenNode(kChannelList);
            ChooseGerman(program);
            ExpectHeadingsWhole(program);
            rebuild.run(program);
            ExpectHeadingsWhole(program);
        }
        ProgramHarness again(kept);
        EXPECT_EQ(EnvironService::Current().Language, kGerman.language);
        ExpectHeadingsWhole(again);
    }
}

// How the dialog ends: only OK with another language switches; every other way out puts
// the language at opening back.
enum class Close { Ok, Cancel, Escape, WindowButton };

struct DialogCase {
    int choice;
    Close close;
    int stored;
    bool switched;
};

TEST_F(LanguageTest, TheDialogFromTheOptionsMenuSwitchesOnlyOnOkWithAnotherLanguage)
{
    const DialogCase cases[] = {
        {0, Close::Ok, 0, false},     {1, Close::Ok, 1, true},          {1, Close::Cancel, 0, false},
        {1, Close::Escape, 0, false}, {1, Close::WindowButton, 0, false},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << ", close " << static_cast<int>(c.close));
        program.ShowLanguage(0);
        QAction* item = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang");
        ASSERT_NE(item, nullptr);
        item->trigger();
        QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
        // What the sheet's language cell does with the user's choice.
        EnvironService::Current().Language = c.choice;
        switch (c.close) {
        case Close::Ok: QTest::mouseClick(dialog->OkButton(), Qt::LeftButton); break;
        case Close::Cancel: QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton); break;
        case Close::Escape: QTest::keyClick(dialog, Qt::Key_Escape); break;
        case Close::WindowButton: dialog->close(); break;
        }
        program.Settle();
        EXPECT_TRUE(dialog.isNull()) << "the dialog is released when it closes";
        EXPECT_EQ(EnvironService::Current().Language, c.stored);
        EXPECT_EQ(FileMenu()->text(), c.switched ? kGerman.fileMenu : kEnglish.fileMenu);
    }
}

TEST_F(LanguageTest, TheDialogShowsTheLanguageSheetAboveItsButtons)
{
    program.Controller().ChooseLanguage();
    cuiLanguage* dialog = program.Form().LanguageDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), kEnglish.title);
    EXPECT_EQ(dialog->OkButton()->text(), "OK");
    EXPECT_EQ(dialog->CancelButton()->text(), "Cancel");
    const auto inDialog = [dialog](const QWidget* widget) { return QRect(widget->mapTo(dialog, QPoint()), widget->size()); };
    const QRect ok = inDialog(dialog->OkButton());
    const QRect cancel = inDialog(dialog->CancelButton());
    EXPECT_EQ(cancel.left() - ok.right() - 1, 10);
    EXPECT_EQ(dialog->width() - cancel.right() - 1, 5);
    EXPECT_EQ(dialog->height() - cancel.bottom() - 1, 5);
    EXPECT_LT(inDialog(dialog->View()).bottom(), ok.top());
    QFont bold = dialog->font();
    bold.setBold(true);
    EXPECT_GT(dialog->width(), QFontMetrics(bold).horizontalAdvance(dialog->windowTitle()) + 3 * 20)
        << "the title bar has room for the whole title beside its buttons";
    if (const char* path = std::getenv("R5520_SHOT"))
        dialog->grab().save(path);
    dialog->reject();
}

// Enter on the language opens the chooser; its arrow keys move a highlight a person sees
// across the language's row, and Enter picks the highlighted language.
TEST_F(LanguageTest, TheArrowKeysMoveAVisibleHighlightOverTheLanguages)
{
    program.Controller().ChooseLanguage();
    QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(&dialog->View()->Grid(), Qt::Key_Return);
    program.Settle();
    cuiFlector* chooser = ShownChooser();
    ASSERT_NE(chooser, nullptr);
    cuiGrid& grid = chooser->View().Grid();
    const QColor highlight = grid.palette().color(QPalette::Highlight);
    // Whether the language name of `row` is painted on the highlight: a point of its
    // background, left of the text.
    const auto nameHighlighted = [&](int row) {
        const CellRect name = chooser->View().Sheet().Grid().GetCellRect(1, row);
        return grid.viewport()->grab().toImage().pixelColor(name.left + 1, (name.top + name.bottom) / 2) == highlight;
    };
    EXPECT_TRUE(nameHighlighted(0)) << "the language in use";
    EXPECT_FALSE(nameHighlighted(1));
    QTest::keyClick(&grid, Qt::Key_Down);
    program.Settle();
    EXPECT_FALSE(nameHighlighted(0));
    EXPECT_TRUE(nameHighlighted(1)) << "the language the arrow moved to";
    if (const char* path = std::getenv("R5520_SHOT"))
        chooser->grab().save(path);
    QTest::keyClick(&grid, Qt::Key_Return);
    program.Settle();
    EXPECT_EQ(EnvironService::Current().Language, kGerman.language) << "Enter picks it";
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    program.Settle();
}


namespace {

struct FirstStartCase {
    const char* name;
    const char* lang;                 // LANG, the others unset
    std::optional<int> storedLanguage; // settings an earlier run left; none for a first start
    std::optional<int> chosen;         // their "LanguageChosen"; none in settings from before it was kept
    int shown;
};

} // namespace

// A start takes the system's language, where the program has it, until the person chose
// one: at a first start, and at the starts after one that only followed the system.
TEST(FirstStartLanguageTest, AStartSpeaksTheSystemsLanguageUntilThePersonChoosesOne)
{
    const FirstStartCase cases[] = {
        {"first start, German system", "de_DE.UTF-8", std::nullopt, std::nullopt, kGerman.language},
        {"first start, English system", "en_GB.UTF-8", std::nullopt, std::nullopt, kEnglish.language},
        {"first start, a language the program does not have", "fr_FR.UTF-8", std::nullopt, std::nullopt,
         kEnglish.language},
        {"first start, the C locale", "C.UTF-8", std::nullopt, std::nullopt, kEnglish.language},
        {"English chosen, German system", "de_DE.UTF-8", kEnglish.language, 1, kEnglish.language},
        {"German followed, the system now English", "en_US.UTF-8", kGerman.language, 0, kEnglish.language},
        {"German from before the choice was kept, English system", "en_US.UTF-8", kGerman.language,
         std::nullopt, kGerman.language},
    };
    for (const FirstStartCase& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::MemorySettingsStore kept;
        if (c.storedLanguage) {
            // The settings a whole run leaves, then the language's values as the case has them.
            { ProgramHarness earlier(kept); }
            kept.WriteInt("Setup", "Language", *c.storedLanguage);
            if (c.chosen)
                kept.WriteInt("Setup", "LanguageChosen", *c.chosen);
            else
                kept.values.erase({"Setup", "LanguageChosen"});
        }
        using testing_support::ScopedVariable;
        const ScopedVariable all("LC_ALL", nullptr);
        const ScopedVariable messages("LC_MESSAGES", nullptr);
        const ScopedVariable list("LANGUAGE", nullptr);
        const ScopedVariable lang("LANG", c.lang);
        ProgramHarness program(kept, platform::SystemLanguage());
        EXPECT_EQ(EnvironService::Current().Language, c.shown);
        EXPECT_EQ(program.Form().menuBar()->actions().value(0)->text(),
                  c.shown == kGerman.language ? kGerman.fileMenu : kEnglish.fileMenu);
    }
}

// The language the person takes with OK stays at the next start, whatever the system's.
TEST(FirstStartLanguageTest, TheLanguageTakenWithOkStaysOverTheSystems)
{
    testing_support::MemorySettingsStore kept;
    {
        ProgramHarness program(kept, "de");
        ASSERT_EQ(EnvironService::Current().Language, kGerman.language);
        QAction* item = program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang");
        ASSERT_NE(item, nullptr);
        item->trigger();
        QPointer<cuiLanguage> dialog = program.Form().LanguageDialog();
        ASSERT_NE(dialog, nullptr);
        EnvironService::Current().Language = kEnglish.language; // what the sheet's cell does with the pick
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        program.Settle();
        ASSERT_EQ(EnvironService::Current().Language, kEnglish.language);
    }
    ProgramHarness again(kept, "de");
    EXPECT_EQ(EnvironService::Current().Language, kEnglish.language);
}

// The dialog opens with the language sheet focused. Escape there cancels; Enter opens the
// list, and once a language is picked from it, Enter is OK.
TEST_F(LanguageTest, EscapeCancelsAndEnterAcceptsFromTheFocusedList)
{
    const auto open = [this] {
        program.Form().menuBar()->findChild<QAction*>("CL_Menu_Lang")->trigger();
        program.Settle();
        return QPointer<cuiLanguage>(program.Form().LanguageDialog());
    };
    QPointer<cuiLanguage> dialog = open();
    ASSERT_NE(dialog, nullptr);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_EQ(focused, &dialog->View()->Grid()) << "the list has the focus";
    QTest::keyClick(focused, Qt::Key_Escape);
    program.Settle();
    EXPECT_TRUE(dialog.isNull()) << "Escape cancels";
    EXPECT_EQ(EnvironService::Current().Language, kEnglish.language);

    dialog = open();
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    program.Settle();
    cuiFlector* chooser = ShownChooser();
    ASSERT_NE(chooser, nullptr) << "the first Enter opens the list";
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Down);
    QTest::keyClick(&chooser->View().Grid(), Qt::Key_Return);
    program.Settle();
    ASSERT_EQ(ShownChooser(), nullptr);
    ASSERT_NE(dialog, nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    program.Settle();
    EXPECT_EQ(ShownChooser(), nullptr) << "the list does not open again";
    EXPECT_TRUE(dialog.isNull()) << "Enter is OK";
    EXPECT_EQ(EnvironService::Current().Language, kGerman.language);
    EXPECT_EQ(FileMenu()->text(), kGerman.fileMenu);
}

} // namespace
