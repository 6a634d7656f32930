// The document alone, with a model whose checks the test decides: a file the model refuses
// never becomes the document, whatever the reason.
#include "app/MainDocument.h"
#include "foundation/OverlayFiles.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "image/ModelIdentity.h"
#include "image/cmcQcfFile.h"
#include "tests/support/ScopedEnviron.h"
#include "tests/support/ShippedTexts.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A model that refuses what the test says, and notes what it was asked to do.
class ScriptedModel final : public DocumentModelSteps {
public:
    // The refusal ignores the second argument: `foreign` alone decides.
    ImageCheck CheckImageModel(const cmcEeprom&, bool) const override
    {
        return foreign ? ImageCheck::Failed : ImageCheck::Passed;
    }
    bool IsImageNewer(const cmcEeprom&) const override { return newer; }
    // Counts only the loads the model accepted, so the refusal test can show none got this far.
    void AfterLoad(cmcEeprom&) override { ++afterLoads; }
    void PrepareSettings(cmcEeprom&, int) override {}
    void NotifyImageLoaded(cmcEeprom&) override {}

    bool foreign = false;
    bool newer = false;
    int afterLoads = 0;
};

class MainDocumentTest : public testing::Test {
protected:
    MainDocumentTest()
    {
        // Each test starts from the type-0 template as an untitled document; the refusal test
        // checks that this state survives.
        document.LoadTemplate(0);
        document.Renew();
    }

    // The template of type 0 with one byte changed, written as a clone-data file.
    std::string WriteChangedTemplate(const std::string& name)
    {
        cmcEeprom copy;
        copy.Assign(document.Template());
        // One changed byte lets a test tell the loaded file from the template with
        // Current().GetByte.
        copy.SetByte(kCommentAddress, 'X');
        cmcQcfFile file;
        file.AttachImage(copy);
        PrepareModelFile(file, 0);
        const std::string path = folder.Path(name).string();
        EXPECT_EQ(file.Save(path, MakeCloneRanges(2)).code, 0);
        return path;
    }

    static constexpr int kCommentAddress = 0x702;
    testing_support::ScopedEnviron settings;
    testing_support::ShippedTexts shipped;
    cmcGTex& texts = shipped.texts;
    testing_support::ScriptedPrompter prompter;
    testing_support::TempFolder folder;
    ScriptedModel model;
    // Built over the scripted model, so its checks answer as the flags say.
    MainDocument document{{*settings, texts, prompter, R5520_DATA_DIR, folder.Path().string()},
                          cmcEeprom::kImageSize, model};
};

TEST_F(MainDocumentTest, AFileTheModelAcceptsBecomesTheDocument)
{
    const std::string path = WriteChangedTemplate("good.qcf");
    ASSERT_EQ(document.Load(path).code, 0);
    EXPECT_EQ(document.Current().GetByte(kCommentAddress), 'X');
    EXPECT_EQ(document.FileName(), path);
    EXPECT_EQ(model.afterLoads, 1);
    EXPECT_FALSE(document.RefreshModified());
}

// One refusal: the name used for the test, the model flags to set, and the code Load must return.
struct Refusal {
    const char* name;
    bool foreign;
    bool newer;
    int code;
};

class MainDocumentRefusal : public MainDocumentTest, public testing::WithParamInterface<Refusal> {};

TEST_P(MainDocumentRefusal, LeavesTheDocumentAsItWas)
{
    model.foreign = GetParam().foreign;
    model.newer = GetParam().newer;
    // Read before the load, so a refused file can be shown not to have moved the document's
    // directory.
    const std::string before = document.Directory();
    const std::string path = WriteChangedTemplate("refused.qcf");
    EXPECT_EQ(document.Load(path).code, GetParam().code);
    EXPECT_FALSE(document.Current().NotEquals(document.Template()));
    EXPECT_TRUE(document.IsUntitled());
    EXPECT_EQ(document.Directory(), before);
    // No entry reaches the recent list either.
    EXPECT_TRUE(settings->Recent.Item(0).empty());
    EXPECT_EQ(model.afterLoads, 0);
}

// The name generator makes each row's name part of the test name, e.g.
// LeavesTheDocumentAsItWas/OfAnotherModel.
INSTANTIATE_TEST_SUITE_P(Cases, MainDocumentRefusal,
                         testing::Values(Refusal{"OfAnotherModel", true, false, cmcQcfFile::kData},
                                         Refusal{"NewerThanTheProgram", false, true, cmcQcfFile::kNewer}),
                         [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
