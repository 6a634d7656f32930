#pragma once
#include "app/indMain.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "image/ModelIdentity.h"
#include "image/cmcQcfFile.h"
#include "tests/app/RecordingMainView.h"
#include "tests/support/FixedTextMeasurer.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

// The main controller over the shipped data, with a recording window, virtual time, a
// scripted prompter and a temporary folder for documents.
class MainFixture : public testing::Test {
protected:
    static constexpr int kCommentAddress = 0x702;

    // The window hands itself over; the idle task opens the first node's sheet.
    void BuildWindow()
    {
        main.BuildMainWindow(view);
        Settle();
    }
    void Settle(uint32_t ms = 100) { scheduler.AdvanceBy(ms); }

    // Writes `image` with the model words of `modelType`; answers the path.
    std::string WriteDocument(const std::string& name, const cmcEeprom& image, int modelType = 0)
    {
        cmcEeprom copy;
        copy.Assign(image);
        cmcQcfFile file;
        file.AttachImage(copy);
        PrepareModelFile(file, modelType);
        const std::string path = folder.Path(name).string();
        EXPECT_EQ(file.Save(path, MakeCloneRanges(2)).code, 0);
        return path;
    }
    // The template of type 0 with `comment` in the comment bytes.
    cmcEeprom TemplateWithComment(const std::string& comment)
    {
        cmcEeprom image;
        image.Assign(main.Document().Template());
        SetComment(image, comment);
        return image;
    }
    static void SetComment(cmcEeprom& image, const std::string& comment)
    {
        std::vector<uint8_t> bytes(16, 0xFF);
        std::memcpy(bytes.data(), comment.data(), std::min<size_t>(comment.size(), bytes.size()));
        image.WriteBlock(kCommentAddress, bytes.data(), 16);
    }
    // An edit, as a cell makes it.
    void Edit(const std::string& comment)
    {
        SetComment(main.CurrentImage(), comment);
        main.RefreshModified();
    }
    std::string AppTitle() { return texts.GetLine("GI_Sys_AppTitle", 0); }

    ManualScheduler scheduler;
    ScopedEnviron settings;
    cmcGTex base;
    cmcGTex texts;
    cmcHelpGTex help;
    GTexService::Scoped textsInstalled{texts};
    BaseGTexService::Scoped baseInstalled{base};
    HelpGTexService::Scoped helpInstalled{help};
    // Open before the controller is built, as the program opens them: it reads them then.
    const bool tablesOpen = [this] {
        int language = 0;
        OpenTextTables(R5520_DATA_DIR, language, base, texts, help);
        return true;
    }();
    cmcEvMan bus;
    EvManService::Scoped busInstalled{bus};
    ScriptedPrompter prompter;
    FixedTextMeasurer measurer;
    TempFolder folder;
    RecordingMainView view{texts};
    indMain main{{*settings, texts, bus, measurer, R5520_DATA_DIR, folder.Path().string()}};
};

} // namespace testing_support
