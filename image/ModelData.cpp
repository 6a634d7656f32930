/*
 * Holds the model's working state over the current and template images and the event bus, and
 * serves it to the list code through ListContext. Table-flag and row-flag access is passed to the
 * free functions of TableFlags, and the "Own" forms always target the current image. After a load,
 * AfterLoad switches the model type, defaults the unstored settings from the template and then
 * prepares the image. It must run in that order, because the later two steps read template_.
 */
#include "image/ModelData.h"

#include "image/ImageFields.h"
#include "image/ModelIdentity.h"
#include "image/TableFlags.h"
#include "image/cmcEeprom.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <vector>

namespace {

// Copies `length` bytes at the same address from the template to the image through a buffer;
// `length` must not be negative.
void CopyFromTemplate(cmcEeprom& image, const cmcEeprom& templateImage, int address, int length)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    ReadBytes(templateImage, address, bytes);
    WriteBytes(image, address, bytes);
}

} // namespace

ModelData::ModelData(cmcEeprom& current, cmcEeprom& templateImage, cmcEvMan& bus)
    : current_(current), template_(templateImage), bus_(bus)
{
}

// The `::` reaches the free function of TableFlags.h; without it the call would land on this
// member and recurse.
uint8_t ModelData::GetRowFlag(const cmcEeprom& image, int table, int row) { return ::GetRowFlag(image, table, row); }

void ModelData::SetRowFlag(cmcEeprom& image, int table, int row, uint8_t value)
{
    ::SetRowFlag(image, table, row, value);
}

uint8_t ModelData::GetTableFlag(int table, int index) { return ::GetTableFlag(current_, table, index); }

void ModelData::SetTableFlag(int table, int index, uint8_t value) { ::SetTableFlag(current_, table, index, value); }

// Index 0 is the table's first option byte; for the network channels, any index gives their single
// shared byte.
uint8_t ModelData::GetOwnTableFlag(int table) { return GetTableFlag(table, 0); }

void ModelData::SetOwnTableFlag(int table, uint8_t value) { SetTableFlag(table, 0, value); }

uint8_t ModelData::GetOwnRowFlag(int table, int row) { return GetRowFlag(current_, table, row); }

void ModelData::SetOwnRowFlag(int table, int row, uint8_t value) { SetRowFlag(current_, table, row, value); }

// OptionBytes {0x11, 0x22, 0x01} gives 0x22; with a third byte of 0 it gives 0x11.
uint8_t ModelData::GetActiveOptionByte() const { return OptionBytes[2] != 0 ? OptionBytes[1] : OptionBytes[0]; }

std::optional<int32_t> ModelData::PrintSite() const
{
    if (!PrintFlag || FixedParamFlag)
        return std::nullopt;
    // With PrintBases {0, 5} and PrintPosition 7, the base is 5 and the site is 2; a position of 3
    // gives no site.
    const int32_t base = PrintBases[0] != 0 ? PrintBases[0] : PrintBases[1];
    // A position before the base names no site: no list is read at a negative index.
    if (base == 0 || PrintPosition < base)
        return std::nullopt;
    return PrintPosition - base;
}

void ModelData::AfterLoad(cmcEeprom& image, const std::function<void(int modelType)>& changeModel)
{
    // The model change comes first so that the template the next two steps copy from matches the
    // image's type.
    changeModel(ModelTypeFromImage(image));
    DefaultUnstoredSettings(image, template_, unstored_);
    PrepareSettings(image, 0);
}

void ModelData::PrepareSettings(cmcEeprom& image, int mode)
{
    // Any mode other than 0 or 1 only does the two template copies below.
    if (mode == 0)
        addressIds_.RebuildChannelNameCache(image);
    else if (mode == 1)
        FillBytes(image, kSaveMarksAddress, kSaveMarksSize, 0xFF);
    // The maker text's length comes from the constant itself, and the map revision is one byte.
    CopyFromTemplate(image, template_, kMakerTextAddress, static_cast<int>(kMakerText.size()));
    CopyFromTemplate(image, template_, kMapRevisionAddress, 1);
}
