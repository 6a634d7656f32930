// The help without the main window: the help table's two lists, where the pop-up goes,
// and the help windows over a data folder of the test's own.
#include "app/HelpContextTable.h"
#include "app/cuiHtmlHelp.h"

#include "foundation/CellIds.h"
#include "foundation/cmcGTex.h"
#include "tests/support/FatalCatcher.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Builds the help table as text lines: the label-to-topic list and the topic-to-context list, each
// under its own key line and closed by a lone "#", then the end marker. Each entry is two fields
// split by a tab.
std::vector<std::string> HelpTable(std::vector<std::string> topics, std::vector<std::string> contexts)
{
    std::vector<std::string> lines{"#GI_AppItem_Topic_ID"};
    lines.insert(lines.end(), topics.begin(), topics.end());
    lines.push_back("#");
    lines.push_back("#GI_AppItem_Context_ID");
    lines.insert(lines.end(), contexts.begin(), contexts.end());
    lines.push_back("#");
    lines.push_back("#End_Of_Ovl");
    return lines;
}

struct LabelCase {
    const char* name;
    std::vector<std::string> topics;
    std::vector<std::string> contexts;
    int label;
    int expected;
};

TEST(HelpContextTable, ALabelLeadsToItsTopicsContext)
{
    // Traced through the first case: label 129 gives topic "channels", which gives context 12. Any
    // break in that chain, or an id that is not a whole number, yields 0.
    const std::vector<LabelCase> cases = {
        {"label and topic present", {"129\tchannels"}, {"lists\t7", "channels\t12"}, 129, 12},
        {"label missing", {"129\tchannels"}, {"channels\t12"}, 130, 0},
        {"topic missing", {"129\tchannels"}, {"lists\t7"}, 129, 0},
        {"label listed twice: the first line counts", {"129\tchannels", "129\tlists"}, {"lists\t7", "channels\t12"},
         129, 12},
        {"topic listed twice: the last line counts", {"129\tchannels"}, {"channels\t12", "channels\t13"}, 129, 13},
        {"id not a number", {"129\tchannels"}, {"channels\ttwelve"}, 129, 0},
        {"id with trailing text", {"129\tchannels"}, {"channels\t12a"}, 129, 0},
        {"a label is matched whole, not by its start", {"1290\tchannels"}, {"channels\t12"}, 129, 0},
        {"empty lists", {}, {}, 129, 0},
        {"a label named", {"CL_Mch_No\tchannels"}, {"channels\t12"}, CL_Mch_No, 12},
        {"another label named", {"CL_Dummy\tchannels"}, {"channels\t12"}, CL_Mch_No, 0},
        {"name and number: the first line counts", {"CL_Mch_No\tlists", "336\tchannels"}, {"lists\t7", "channels\t12"},
         CL_Mch_No, 7},
    };
    for (const LabelCase& c : cases) {
        SCOPED_TRACE(c.name);
        cmcGTex table;
        table.SetTable(HelpTable(c.topics, c.contexts));
        // A fresh table for each case, so no entry carries over from one case into the next.
        EXPECT_EQ(HelpContextTable(table).ContextOfLabel(c.label), c.expected);
    }
}

TEST(HelpContextTable, AContextLeadsBackToItsTopic)
{
    cmcGTex table;
    // Two topics share id 12, and one line has no number.
    table.SetTable(HelpTable({}, {"lists\t7", "channels\t12", "rows\t12", "bad\tx"}));
    HelpContextTable help(table);
    EXPECT_EQ(help.TopicOfContext(7), "lists");
    EXPECT_EQ(help.TopicOfContext(12), "channels") << "the first line giving the id";
    EXPECT_EQ(help.TopicOfContext(0), "") << "0 is no topic, even beside a line that is no number";
    EXPECT_EQ(help.TopicOfContext(99), "");
}

struct PlaceCase {
    const char* name;
    cuiHtmlHelp::Point cursor;
    Rect expected;
};

// A 480 x 360 pop-up on a work area of 1000 x 700 below a 30-pixel panel.
TEST(HelpPopupPlacement, ThePopUpGoesBesideThePointerInsideTheWorkArea)
{
    const Rect area{0, 30, 1000, 700}; // bottom 730
    // The cases fix the rule. Left is the pointer's x minus half the width, kept inside the area:
    // 500 gives 260, and 900 gives 660, moved back to 1000 - 480 = 520. Top is the pointer's y if
    // the pop-up fits below. Otherwise it is y - 360 if that fits, so 600 gives 240. Otherwise it
    // sits against the bottom at 730 - 360 = 370, as for 380, where 20 would lie above the top at
    // 30.
    const std::vector<PlaceCase> cases = {
        {"centred under the pointer", {500, 100}, {260, 100, 480, 360}},
        {"near the left edge: at 0", {200, 100}, {0, 100, 480, 360}},
        {"exactly half its width from the left: at 0", {240, 100}, {0, 100, 480, 360}},
        {"near the right edge: against it", {900, 100}, {520, 100, 480, 360}},
        {"near the bottom with room above: above the pointer", {500, 600}, {260, 240, 480, 360}},
        {"near the bottom without room above: against the bottom", {500, 380}, {260, 370, 480, 360}},
        {"pointer below the work area: against the bottom", {500, 800}, {260, 370, 480, 360}},
        {"bottom right corner: above and against the right edge", {990, 700}, {520, 340, 480, 360}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cuiHtmlHelp::PopupRect(c.cursor, 480, 360, area), c.expected);
    }
}

// The help windows over pages the test writes, with the texts they need.
class HtmlHelpTest : public testing::Test {
protected:
    HtmlHelpTest()
    {
        // The texts the help windows read: the title, the error lines, the window and button
        // captions, and the pop-up size. The error lines become "No help:" with the missing path
        // on its own line.
        texts.SetTable({"#GI_Sys_AppTitle", "Programmer", "#GI_Sys_HtmlHelp_Error", "No help:", "%s",
                        "#GI_Sys_HtmlHelp_Window", "Help", "Back", "Forward", "Contents",
                        "#GI_Sys_HtmlHelp_Popup_Width", "300", "#GI_Sys_HtmlHelp_Popup_Height", "200", "#End_Of_Ovl"});
        fs::create_directories(folder.Path("help"));
        mainWindow.resize(800, 600);
        mainWindow.show();
    }

    fs::path Page(const std::string& name) const { return folder.Path("help") / name; }
    void WritePage(const std::string& name, const std::string& body) const
    {
        folder.Write("help/" + name, "<html><body>" + body + "</body></html>");
    }
    // The browser's current page as a file path. A null browser gives an empty path, so a
    // comparison fails instead of crashing.
    static fs::path SourceOf(const QTextBrowser* browser)
    {
        return browser ? fs::path(browser->source().toLocalFile().toStdString()) : fs::path();
    }

    testing_support::FatalCatcher fatal;
    // Collects the message boxes the help would show, with title, text and icon, for the tests to
    // read.
    testing_support::ScriptedPrompter prompter;
    testing_support::TempFolder folder;
    cmcGTex texts;
    QWidget mainWindow;
    // Declared last, so it is built after the texts and the main window it is given, and destroyed
    // before them.
    cuiHtmlHelp help{mainWindow, texts};
};

// A missing file shows the box once per command, and the next command finds the file put
// in place meanwhile.
TEST_F(HtmlHelpTest, AMissingHelpFileIsReportedAndFoundOnceItIsThere)
{
    // A missing page returns false, reports once with a Stop box and makes no window. After the
    // page is written, the same call succeeds without a further box.
    EXPECT_FALSE(help.ShowContents(Page("index.html")));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].title, "Programmer");
    EXPECT_EQ(prompter.boxes[0].text, "No help:\n" + Page("index.html").string());
    EXPECT_EQ(prompter.boxes[0].icon, platform::Prompter::Icon::Stop);
    EXPECT_EQ(help.ContentsWindow(), nullptr);

    WritePage("index.html", "Contents page");
    EXPECT_TRUE(help.ShowContents(Page("index.html")));
    EXPECT_EQ(prompter.boxes.size(), 1u) << "no second box";
    ASSERT_NE(help.ContentsWindow(), nullptr);
    EXPECT_TRUE(help.ContentsWindow()->isVisible());
    EXPECT_EQ(help.ContentsWindow()->windowTitle(), "Help");
    EXPECT_EQ(SourceOf(help.ContentsBrowser()), Page("index.html"));
    // The browser does not hand links to the system's own handler.
    EXPECT_FALSE(help.ContentsBrowser()->openExternalLinks());
}

// Back, Forward and Contents retrace the pages a relative link opened; the window is made
// once and reused.
TEST_F(HtmlHelpTest, TheContentsWindowFollowsRelativeLinksAndGoesBack)
{
    WritePage("index.html", R"(<a href="files.html">Files</a>)");
    WritePage("files.html", "Files page");
    ASSERT_TRUE(help.ShowContents(Page("index.html")));
    QWidget* window = help.ContentsWindow();
    QTextBrowser* browser = help.ContentsBrowser();
    auto* back = window->findChild<QPushButton*>("HelpBack");
    auto* forward = window->findChild<QPushButton*>("HelpForward");
    auto* home = window->findChild<QPushButton*>("HelpHome");
    ASSERT_TRUE(back && forward && home);
    EXPECT_EQ(back->text(), "Back");
    EXPECT_EQ(home->text(), "Contents");
    EXPECT_FALSE(back->isEnabled());

    // Sets the source resolved against the current page, as a click on the link does, so the page
    // enters the browser's history and Back is enabled.
    const auto followLink = [browser] { browser->setSource(browser->source().resolved(QUrl("files.html"))); };
    followLink(); // as a click on the link does
    EXPECT_EQ(SourceOf(browser), Page("files.html"));
    ASSERT_TRUE(back->isEnabled());
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(SourceOf(browser), Page("index.html"));
    ASSERT_TRUE(forward->isEnabled());
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(SourceOf(browser), Page("files.html"));
    QTest::mouseClick(home, Qt::LeftButton);
    EXPECT_EQ(SourceOf(browser), Page("index.html"));

    followLink();
    // The command reuses the window, reloads the contents and clears the history, so Back is
    // disabled although a link was followed before.
    ASSERT_TRUE(help.ShowContents(Page("index.html")));
    EXPECT_EQ(help.ContentsWindow(), window) << "one window, reused";
    EXPECT_EQ(SourceOf(browser), Page("index.html")) << "the command opens the contents again";
    EXPECT_FALSE(back->isEnabled()) << "a fresh start";
}

struct PopupCase {
    const char* name;
    std::string topic;
    const char* expected;
};

TEST_F(HtmlHelpTest, ThePopUpShowsTheTopicsPageOrElseTheContents)
{
    WritePage("index.html", "Contents page");
    WritePage("channels.html", "Channels page");
    // An empty topic, or one with no page of its own, falls back to the contents page passed in. A
    // topic's page is its name plus ".html" in the same folder.
    const std::vector<PopupCase> cases = {
        {"a topic with its page", "channels", "channels.html"},
        {"no topic", "", "index.html"},
        {"a topic without a page", "printing", "index.html"},
    };
    for (const PopupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(help.ShowContextPopup(Page("index.html"), c.topic, {400, 200}));
        ASSERT_NE(help.PopupWindow(), nullptr);
        EXPECT_TRUE(help.PopupWindow()->isVisible());
        EXPECT_EQ(SourceOf(help.PopupBrowser()), Page(c.expected));
        EXPECT_EQ(help.PopupWindow()->size(), QSize(300, 200)) << "the size the texts give";
        EXPECT_TRUE(help.PopupWindow()->windowFlags() & Qt::Tool);
        EXPECT_FALSE(help.PopupWindow()->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    }
    EXPECT_TRUE(prompter.boxes.empty());
    EXPECT_EQ(help.ContentsWindow(), nullptr) << "the pop-up is a window of its own";
}

TEST_F(HtmlHelpTest, APopUpWithoutAnyPageIsReported)
{
    // Neither the topic's page nor the contents page exists, so the call returns false, shows one
    // box naming the contents path, and makes no pop-up window.
    EXPECT_FALSE(help.ShowContextPopup(Page("index.html"), "channels", {400, 200}));
    ASSERT_EQ(prompter.boxes.size(), 1u);
    EXPECT_EQ(prompter.boxes[0].text, "No help:\n" + Page("index.html").string());
    EXPECT_EQ(help.PopupWindow(), nullptr);
}

} // namespace
