// Builds the template images from their field table and writes each as the
// clone-data file that the overlay names for its model type:
//   make_templates <field table> <overlay> <output folder>
// The overlay is read for those file names only: no text table is installed, and a
// failed save is told on the error output.
#include "foundation/cmcGTex.h"
#include "image/ModelIdentity.h"
#include "image/cmcEeprom.h"
#include "image/cmcQcfFile.h"
#include "tools/TemplateTable.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

bool ReadTable(const char* path, TemplateTable& table)
{
    std::ifstream in(path, std::ios::binary);
    std::string error;
    if (!in)
        error = "cannot be read";
    else if (table.Parse(in, error))
        return true;
    std::fprintf(stderr, "make_templates: %s: %s\n", path, error.c_str());
    return false;
}

// Saves the template of one model type as the program saves a document.
bool WriteTemplate(const TemplateTable& table, int modelType, const std::filesystem::path& path)
{
    cmcEeprom image;
    table.Build(modelType, image);
    cmcQcfFile file;
    file.AttachImage(image);
    PrepareModelFile(file, modelType);
    file.SetComment(table.Comment());
    const cmcQcfFile::Result result = file.Save(path.string(), MakeCloneRanges(2));
    if (result.code == cmcQcfFile::kOk)
        return true;
    std::fprintf(stderr, "make_templates: %s: cannot be written (code %d): %s\n", path.c_str(), result.code,
                 result.detail.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_templates <field table> <overlay> <output folder>\n");
        return 2;
    }
    TemplateTable table;
    if (!ReadTable(argv[1], table))
        return 1;
    cmcGTex overlay; // the file names of the model types
    overlay.Open(argv[2]);
    for (int type : table.ModelTypes()) {
        const std::filesystem::path path = std::filesystem::path(argv[3]) / overlay.GetLine("GI_App_InitialFile", type);
        if (!WriteTemplate(table, type, path))
            return 1;
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
