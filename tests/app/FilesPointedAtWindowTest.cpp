// Files a person points the real main window at that are not what they seem: a named
// pipe or a device where a document, a repeater file or a CSV list was expected, a
// target its owner made read-only, a disk that fills during a save, a document without
// its map revision. Each command answers at once with its box, names the system's
// reason where there is one, and leaves the image and the files as they were.
#include "tests/support/FileBoxTexts.h"
#include "tests/support/ProgramHarness.h"
#include "tests/support/Unprivileged.h"

#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ListLayout.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"
#include "image/cmcQcfFile.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QMimeData>
#include <QDropEvent>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testing_support::ProgramHarness;
using testing_support::ReadFileBytes;

constexpr const char* kChannelSheet = "[St_Channels]GI_Sheet_ChannelList";

// Public: the tables of routes below reach the window through the fixture.
class FilesPointedAtWindowTest : public testing::Test {
public:
    FilesPointedAtWindowTest()
    {
        program.Settle();
        program.Controller().OpenSheet(kChannelSheet);
        program.Settle();
    }

    std::string Path(const std::string& name) { return program.folder.Path(name).string(); }
    std::vector<uint8_t> Image()
    {
        const auto bytes = program.Controller().CurrentImage().Bytes();
        return {bytes.begin(), bytes.end()};
    }
    static std::string BoxText(const char* key, const std::string& detail = {})
    {
        return testing_support::FileBoxText(key, detail);
    }
    static std::string Reason(const std::string& reason)
    {
        return SafeFormat(GTexService::Current().GetText("GI_Mess_FileErr_Reason"), {reason});
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(program.folder.Path()))
            names.push_back(entry.path().filename().string());
        std::ranges::sort(names);
        return names;
    }
    void Drop(const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&program.Form(), &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&program.Form(), &event);
        program.Settle();
    }
    void ChooseFile(const std::string& path, const QString& menuItem)
    {
        program.prompter.fileAnswers.push_back(path);
        program.ChooseFromFileMenu(menuItem);
    }

    // A command that writes the file the person names.
    struct WriteRoute {
        const char* name;
        std::function<void(FilesPointedAtWindowTest&, const std::string&)> run;
    };
    // Every command that asks where to write: Save As, the repeater window's Save, Export.
    static std::vector<WriteRoute> NamedWriteRoutes()
    {
        return {
            {"File > Save As", [](auto& t, const std::string& p) { t.ChooseFile(p, "CL_Menu_File_SaveAs"); }},
            {"the repeater window's Save",
             [](auto& t, const std::string& p) {
                 t.program.prompter.fileAnswers.push_back(p);
                 t.program.Controller().SaveRepeaterFileDialog();
             }},
            {"File > Export list", [](auto& t, const std::string& p) { t.ChooseFile(p, "CL_Menu_File_Export"); }},
        };
    }

    ProgramHarness program;
};

// A pipe no one writes to would block the open for good; a link to /dev/zero would be
// read for ever. Every command that reads a file refuses both before opening them.
TEST_F(FilesPointedAtWindowTest, PipesAndDevicesAreRefusedAtOnceByEveryCommandThatReads)
{
    struct Route {
        const char* name;
        const char* suffix;
        std::function<void(FilesPointedAtWindowTest&, const std::string&)> run;
    };
    const Route routes[] = {
        {"File > Open", ".qcf", [](auto& t, const std::string& p) { t.ChooseFile(p, "CL_Menu_File_Open"); }},
        {"a dropped document", ".qcf", [](auto& t, const std::string& p) { t.Drop(p); }},
        {"the recent list", ".qcf",
         [](auto& t, const std::string& p) {
             EnvironService::Current().Recent.AddFront(p);
             t.program.ChooseFromFileMenu("CL_Menu_File_Recent");
         }},
        {"the repeater window's Load", ".rpt",
         [](auto& t, const std::string& p) {
             t.program.prompter.fileAnswers.push_back(p);
             t.program.Controller().OpenRepeaterFileDialog();
         }},
        {"File > Import list", ".csv",
         [](auto& t, const std::string& p) {
             t.program.prompter.answers.push_back(platform::Prompter::Answer::Ok);
             t.ChooseFile(p, "CL_Menu_File_Import");
         }},
        {"a dropped CSV list", ".csv",
         [](auto& t, const std::string& p) {
             t.program.prompter.answers.push_back(platform::Prompter::Answer::Ok);
             t.Drop(p);
         }},
    };
    const std::vector<uint8_t> before = Image();
    for (const Route& route : routes) {
        const std::string pipe = Path(std::string("pipe") + route.suffix);
        const std::string zero = Path(std::string("zero") + route.suffix);
        if (!fs::exists(pipe)) {
            ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
            fs::create_symlink("/dev/zero", zero);
        }
        for (const std::string& path : {pipe, zero}) {
            SCOPED_TRACE(std::string(route.name) + ": " + path);
            program.prompter.boxes.clear();
            route.run(*this, path);
            ASSERT_FALSE(program.prompter.boxes.empty());
            EXPECT_EQ(program.prompter.boxes.back().text,
                      BoxText("GI_Mess_FileErr_FileOpen", Reason(platform::NotARegularFile().message())));
            EXPECT_TRUE(Image() == before);
            EXPECT_FALSE(program.Controller().Document().ModifiedFlag());
        }
    }
}

// Save, Save As, the repeater window's Save and the CSV export over a file of mode 0444
// in a folder the person may write: refused with the open box and its reason, the file
// left byte for byte. Run as an ordinary user, since root may write any file.
TEST_F(FilesPointedAtWindowTest, AReadOnlyTargetIsRefusedByEveryCommandThatWrites)
{
    std::vector<WriteRoute> routes = NamedWriteRoutes();
    routes.insert(routes.begin(), {"File > Save", [](auto& t, const std::string& p) { t.program.Controller().Document().SaveFile(p); }});
    testing_support::OpenFolderToAll(program.folder.Path());
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const std::string expected =
        BoxText("GI_Mess_FileErr_FileOpen", Reason(std::make_error_code(std::errc::permission_denied).message()));
    for (const WriteRoute& route : routes) {
        SCOPED_TRACE(route.name);
        const std::string path = program.folder.Write("kept.txt", "the owner's own text\n").string();
        fs::permissions(path, readOnly);
        const std::vector<std::string> entries = Entries();
        program.prompter.boxes.clear();
        {
            testing_support::AsOrdinaryUser user;
            if (!user.Active())
                GTEST_SKIP() << "the rights of an ordinary user cannot be taken here";
            route.run(*this, path);
        }
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, expected);
        EXPECT_EQ(ReadFileBytes(path), "the owner's own text\n");
        EXPECT_EQ(fs::status(path).permissions(), readOnly);
        EXPECT_EQ(Entries(), entries) << "nothing left beside it";
        fs::remove(path);
    }
}

// A disk that fills during the write: the previous file is kept and the box says why.
TEST_F(FilesPointedAtWindowTest, AWriteThatFailsPartWayNamesTheSystemsReason)
{
    const std::vector<WriteRoute> routes = NamedWriteRoutes();
    const std::string expected =
        BoxText("GI_Mess_FileErr_FileAccess", Reason(std::make_error_code(std::errc::file_too_large).message()));
    for (const WriteRoute& route : routes) {
        SCOPED_TRACE(route.name);
        const std::string path = program.folder.Write("previous.txt", "previous\n").string();
        program.prompter.boxes.clear();
        {
            testing_support::FileSizeLimit full(64);
            route.run(*this, path);
        }
        ASSERT_EQ(program.prompter.boxes.size(), 1u);
        EXPECT_EQ(program.prompter.boxes[0].text, expected);
        EXPECT_EQ(ReadFileBytes(path), "previous\n");
    }
}

// The revision a document's data is laid out in must come from the file itself.
TEST_F(FilesPointedAtWindowTest, ADocumentWithoutItsMapRevisionIsRefused)
{
    const std::string saved = Path("whole.qcf");
    ASSERT_EQ(program.Controller().Document().SaveFile(saved), 0);
    std::string text = ReadFileBytes(saved);
    const size_t line = text.find("#MapRev=2\n");
    ASSERT_NE(line, std::string::npos);
    text.erase(line, 10);
    const std::string path = program.folder.Write("norev.qcf", text).string();
    const std::vector<uint8_t> before = Image();
    program.prompter.boxes.clear();
    ChooseFile(path, "CL_Menu_File_Open");
    ASSERT_EQ(program.prompter.boxes.size(), 1u);
    EXPECT_EQ(program.prompter.boxes[0].text, BoxText("GI_Mess_FileErr_MapRev"));
    EXPECT_TRUE(Image() == before);
    EXPECT_EQ(program.Controller().Document().FileName(), saved);
}

} // namespace
