// The template images: the model words and checks they are loaded with, the
// shipped files, and the tool that generates them from tools/template_image.txt.
#include "foundation/cmcGTex.h"
#include "foundation/cmcEvMan.h"
#include "image/ListLayout.h"
#include "image/ModelData.h"
#include "image/ModelIdentity.h"
#include "image/datCh.h"
#include "image/cmcEeprom.h"
#include "image/cmcQcfFile.h"
#include "tests/support/ManualScheduler.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TempFolder;

namespace {

const fs::path kData = R5520_DATA_DIR;
const fs::path kTable = fs::path(R5520_SOURCE_DIR) / "tools" / "template_image.txt";
const fs::path kOverlay = kData / "KTR5520_ENG.OVL";

// Collects the names only, without paths, of the entries directly in folder. A set is used, so the
// order of the directory walk does not matter.
std::set<std::string> FileNames(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Wraps a path in double quotes so that the shell keeps a path with spaces as one argument.
std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

struct ToolRun {
    int status;
    std::string errors; // what the generator wrote on its error output
};

// Runs the generator through the shell with the table, the overlay and the output folder. Standard
// output is discarded, and the error output goes to a scratch file. That file's text is returned
// with the status from std::system, and the tests only compare the status with 0.
ToolRun RunMakeTemplates(const fs::path& table, const fs::path& output, const fs::path& overlay = kOverlay)
{
    const TempFolder scratch;
    const fs::path errors = scratch.Path("errors.txt");
    const std::string command = Quoted(R5520_MAKE_TEMPLATES) + " " + Quoted(table) + " " + Quoted(overlay) + " " +
                                Quoted(output) + " >/dev/null 2>" + Quoted(errors);
    const int status = std::system(command.c_str());
    return {status, ReadFileBytes(errors)};
}

// The shipped overlay gives the file names. No text table is installed: loading and
// saving the templates need none.
class TemplateImageTest : public testing::Test {
protected:
    // The overlay gives the name of the template file for each model type.
    void SetUp() override { overlay.Open(kOverlay.string()); }

    // Reads the line for modelType in the GI_App_InitialFile section.
    std::string InitialFile(int modelType) { return overlay.GetLine("GI_App_InitialFile", modelType); }

    // The shipped template of a model type, loaded with the program's checks.
    cmcEeprom LoadTemplate(int modelType)
    {
        cmcEeprom image(cmcEeprom::kImageSize);
        cmcQcfFile file;
        file.AttachImage(image);
        PrepareModelFile(file, modelType);
        // Loads with the ranges of clone mode 3, which the last test gives as 0x0000 to 0xFFEF. A
        // failed load is reported, but the image is still returned.
        EXPECT_EQ(file.Load((kData / InitialFile(modelType)).string(), MakeCloneRanges(3)).code, cmcQcfFile::kOk);
        return image;
    }

    cmcGTex overlay;
};

TEST_F(TemplateImageTest, GeneratorRebuildsTheShippedFilesExactly)
{
    TempFolder output;
    const ToolRun run = RunMakeTemplates(kTable, output.Path());
    ASSERT_EQ(run.status, 0) << run.errors;
    // The set holds three names, not four, because two of the model types share a file.
    const std::set<std::string> expected = {InitialFile(0), InitialFile(1), InitialFile(2), InitialFile(3)};
    ASSERT_EQ(FileNames(output.Path()), expected) << "one file per model type; type 2 shares the file of type 0";
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(kData / name));
        // Compares the generated file byte for byte with the shipped one.
        EXPECT_TRUE(ReadFileBytes(output.Path(name)) == ReadFileBytes(kData / name))
            << "regenerate with the 'templates' target";
    }
}

TEST_F(TemplateImageTest, EveryModelTypeLoadsItsTemplateAsTheProgramDoes)
{
    // Bytes that the rest of the program relies on.
    struct Field {
        const char* what;
        int first;
        std::string bytes;
    };
    // Each field is a start address and the exact bytes expected there. The long runs span from
    // one address to the next: for example, 0xCB17 - 0xCA3B = 220 bytes of 0xFF.
    const Field fields[] = {
        {"model code", 0x0643, "QM4410"},
        {"map revision", 0x0700, "\x02"},
        {"maker text", 0xD38D, "QARN Inc"},
        {"no clone password", 0x0762, "\xFF"},
        {"used bitmaps: every entry unused", 0xCA3B, std::string(0xCB17 - 0xCA3B, '\xFF')},
        {"list option bytes and row flags: nothing hidden or locked", 0xCB17, std::string(0xD20D - 0xCB17, '\0')},
        {"settings row flags", 0xD290, std::string(0xD2D3 - 0xD290, '\0')},
    };
    for (int type = 0; type <= 3; ++type) {
        SCOPED_TRACE("model type " + std::to_string(type));
        const fs::path path = kData / InitialFile(type);
        cmcEeprom image(cmcEeprom::kImageSize);
        cmcQcfFile file;
        file.AttachImage(image);
        PrepareModelFile(file, type);
        const auto ranges = MakeCloneRanges(3);
        ASSERT_EQ(file.Load(path.string(), ranges).code, cmcQcfFile::kOk);
        EXPECT_EQ(file.CheckCoverage(ranges), cmcQcfFile::kOk);

        // The first eight bytes of the file are compared as text with "3500000" followed by the
        // variant code. For model type 3 that gives "35000004".
        const std::string words = ReadFileBytes(path).substr(0, 8);
        EXPECT_EQ(words, "3500000" + std::to_string(VariantCodeForModelType(type)));
        // Type 2 loads the file of type 0, so its image reads back as type 0.
        EXPECT_EQ(ModelTypeFromImage(image), type == 2 ? 0 : type);
        for (const Field& field : fields) {
            const auto bytes = image.Bytes().subspan(static_cast<size_t>(field.first), field.bytes.size());
            // The lambda casts each char to uint8_t, so '\xFF' matches the byte 0xFF whether char
            // is signed or not.
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), field.bytes.begin(),
                                   [](uint8_t b, char c) { return b == static_cast<uint8_t>(c); }))
                << field.what;
        }
    }
}

TEST_F(TemplateImageTest, EveryListEntryOfTheTemplatesIsBlank)
{
    // The templates are the source of blank rows: every entry must load as unused, and
    // storing it back must not change a byte, or a new row would carry stray data.
    testing_support::ManualScheduler scheduler;
    cmcEvMan bus;
    // Type 2 is left out because its file is that of type 0.
    for (int type : {0, 1, 3}) {
        SCOPED_TRACE("model type " + std::to_string(type));
        cmcEeprom image = LoadTemplate(type);
        const cmcEeprom loaded = image;
        // The loaded image serves as both the document and the template.
        ModelData model(image, image, bus);
        model.SetModelType(type);
        for (const ListLayout& layout : ListLayouts()) {
            if (layout.kind == kListMembership)
                continue;
            for (int index = 0; index < layout.entries; ++index) {
                datCh record(model, &image);
                record.LoadAt(layout.kind, index);
                ASSERT_EQ(record.Used, 0) << "kind " << layout.kind << " entry " << index;
                ASSERT_FALSE(record.HasData) << "kind " << layout.kind << " entry " << index;
                // Every entry is stored back, and the comparison at the end shows that a
                // load-store cycle of a blank entry changes no byte.
                record.StoreAt(layout.kind, index);
            }
        }
        EXPECT_TRUE(image.Equals(loaded));
    }
}

TEST_F(TemplateImageTest, GeneratorRefusesFaultyTablesAndWritesNothing)
{
    struct Case {
        const char* name;
        std::string table;
    };
    // Each table holds one fault. For example, "0000-0002 00 00" gives two bytes for a range of
    // three.
    const Case cases[] = {
        {"pattern that does not fill its range", "models 0\n0000-0002 00 00\n"},
        {"range past the image", "models 0\nFFEF-FFF0 00\n"},
        {"range written backwards", "models 0\n0010-0000 00\n"},
        {"unknown item", "models 0\n0000 ZZ\n"},
        {"negative byte", "models 0\n0000 -1\n"},
        {"repeat count of zero", "models 0\n0000 00*0\n"},
        {"text without its closing quote", "models 0\n0000-0001 \"ab\n"},
        {"no models line", "0000 00\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh output folder is used for each case, so an empty listing shows that this run
        // wrote nothing.
        TempFolder scratch;
        const fs::path output = scratch.Path("out");
        fs::create_directory(output);
        const fs::path table = scratch.Write("table.txt", c.table);
        EXPECT_NE(RunMakeTemplates(table, output).status, 0);
        EXPECT_TRUE(FileNames(output).empty());
    }
}

TEST_F(TemplateImageTest, GeneratorNeedsNoTextButTheFileNames)
{
    // An overlay with the file names alone: no title, no headline, no message.
    TempFolder scratch;
    // The overlay holds only the section header, the four names and the end marker.
    std::string names = "#GI_App_InitialFile\n";
    for (int type = 0; type <= 3; ++type)
        names += InitialFile(type) + "\n";
    const fs::path namesOnly = scratch.Write("names.OVL", names + "#End_Of_Ovl\n");
    const fs::path output = scratch.Path("out");
    fs::create_directory(output);
    const ToolRun written = RunMakeTemplates(kTable, output, namesOnly);
    EXPECT_EQ(written.status, 0) << written.errors;
    // Three files are written because two types share one name.
    EXPECT_EQ(FileNames(output).size(), 3u);

    // A save that fails is told on the error output: the file and the system's reason.
    const fs::path missing = scratch.Path("missing");
    // The output folder does not exist, so the save fails. The error text must hold both the full
    // file path and the system's message for a missing file or directory.
    const ToolRun failed = RunMakeTemplates(kTable, missing, namesOnly);
    EXPECT_NE(failed.status, 0);
    EXPECT_NE(failed.errors.find((missing / InitialFile(0)).string()), std::string::npos) << failed.errors;
    EXPECT_NE(failed.errors.find(std::make_error_code(std::errc::no_such_file_or_directory).message()),
              std::string::npos)
        << failed.errors;
    // The generator must not create the missing output folder.
    EXPECT_FALSE(fs::exists(missing));
}

TEST(ModelIdentity, VariantCodeOfEachModelType)
{
    // Among these cases, type 1 gives 2 and type 3 gives 4. Types 2, 4 and -1 give 1, the same as
    // type 0.
    const std::pair<int, uint32_t> cases[] = {{0, 1}, {1, 2}, {2, 1}, {3, 4}, {4, 1}, {-1, 1}};
    for (const auto& [type, variant] : cases)
        EXPECT_EQ(VariantCodeForModelType(type), variant) << "model type " << type;
}

TEST(ModelIdentity, ModelCheckAcceptsEveryVariantOfThisModel)
{
    struct Case {
        uint32_t modelId;
        uint32_t variant;
        int code; // 0 = accepted
    };
    // Model id 0x3500 takes variants 1, 2 and 4. A wrong id gives code 3 even when the variant is
    // also wrong, and a wrong variant with the right id gives 4.
    const Case cases[] = {
        {0x3500, 1, 0}, {0x3500, 2, 0}, {0x3500, 4, 0}, {0x3501, 1, 3}, {0x3500, 3, 4}, {0x3500, 0, 4}, {0x3501, 3, 3},
    };
    for (const Case& c : cases) {
        // -1 marks the code as unset, and it is checked only on a rejection.
        int code = -1;
        EXPECT_EQ(CheckModelIds(c.modelId, c.variant, code), c.code == 0) << std::hex << c.modelId << "/" << c.variant;
        if (c.code != 0) {
            EXPECT_EQ(code, c.code);
        }
    }
    // Of these map revisions, only 2 is supported.
    EXPECT_TRUE(IsSupportedMapRev(2));
    EXPECT_FALSE(IsSupportedMapRev(1));
    EXPECT_FALSE(IsSupportedMapRev(-1));
}

TEST(ModelIdentity, ModelTypeComesFromTheLowNibbleOfTheModelByte)
{
    // The model byte is at 0x680. Low nibbles 1 and 3 give those types, while 2, F and 0 give 0.
    // The high nibble plays no part, as 0x13 and 0xF1 show.
    const std::pair<uint8_t, int> cases[] = {{0x13, 3}, {0x02, 0}, {0x01, 1}, {0x03, 3}, {0xF1, 1}, {0x0F, 0}, {0x00, 0}};
    cmcEeprom image(cmcEeprom::kImageSize);
    for (const auto& [byte, type] : cases) {
        image.SetByte(0x680, byte);
        EXPECT_EQ(ModelTypeFromImage(image), type) << "byte " << int(byte);
    }
}

TEST(ModelIdentity, CloneRangesOfEachMode)
{
    // Each mode gives one range, as a first and last address. Here only mode 0 starts at 0x0700,
    // and only mode 5 ends at 0x00D6.
    const std::pair<int, CloneRange> cases[] = {
        {0, {0x0700, 0xD39F}}, {1, {0x0000, 0xFFEF}}, {2, {0x0000, 0xFFEF}}, {3, {0x0000, 0xFFEF}},
        {4, {0x0000, 0xD39F}}, {5, {0x0000, 0x00D6}}, {6, {0x0000, 0xD39F}},
    };
    for (const auto& [mode, range] : cases) {
        const auto ranges = MakeCloneRanges(mode);
        ASSERT_EQ(ranges.size(), 1u) << "mode " << mode;
        EXPECT_EQ(ranges[0].first, range.first) << "mode " << mode;
        EXPECT_EQ(ranges[0].last, range.last) << "mode " << mode;
    }
}

} // namespace
