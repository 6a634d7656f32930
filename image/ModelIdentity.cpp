/*
 * Identifies this model in clone-data files and images. It maps a model type to its variant word
 * and checks the words and the map revision a file carries. It reads the model type from an
 * image's model byte and lists the address ranges each clone mode covers. PrepareModelFile ties
 * these together by setting the words on a file and registering the two checks as the file's
 * callbacks.
 */
#include "image/ModelIdentity.h"

#include "image/cmcEeprom.h"

namespace {

// Both ends are inclusive, so the range ends at the image's last address.
constexpr CloneRange kWholeImage = {0x0000, cmcEeprom::kImageSize - 1};

} // namespace

uint32_t VariantCodeForModelType(int modelType)
{
    switch (modelType) {
    case 1: return 2;
    case 3: return 4;
    default: return 1;
    }
}

bool CheckModelIds(uint32_t modelId, uint32_t variantCode, int& code)
{
    if (modelId != kModelId) {
        code = cmcQcfFile::kModel;
        return false;
    }
    // Any word B outside 1, 2 and 4 fails with code kExtra.
    if (variantCode != 1 && variantCode != 2 && variantCode != 4) {
        code = cmcQcfFile::kExtra;
        return false;
    }
    return true;
}

bool IsSupportedMapRev(int mapRev) { return mapRev == kMapRevision; }

int ModelTypeFromImage(const cmcEeprom& image)
{
    // A model byte of 0x23 gives type 3; 0x12 gives 0.
    const int type = image.GetByte(kModelTypeAddress) & 0x0F;
    return type == 1 || type == 3 ? type : 0;
}

std::vector<CloneRange> MakeCloneRanges(int mode)
{
    switch (mode) {
    case 0: return {{0x0700, kCloneBaseEnd}};
    case 1:
    case 2:
    case 3: return {kWholeImage};
    case 5: return {{0x0000, 0x00D6}};
    default: return {{0x0000, kCloneBaseEnd}};
    }
}

void PrepareModelFile(cmcQcfFile& file, int modelType)
{
    file.SetModelId(kModelId);
    file.SetVariantCode(VariantCodeForModelType(modelType));
    file.SetMapRev(kMapRevision);
    file.SetModelCheck(CheckModelIds);
    file.SetMapRevCheck(IsSupportedMapRev);
}

uint32_t DecimalDigitsInBase16(std::string_view digits)
{
    uint32_t value = 0;
    // "12" gives 1*16+2 = 0x12, so decimal digits read back as the same hex word.
    for (const char c : digits)
        value = value * 16 + static_cast<uint32_t>(c - '0');
    return value;
}
