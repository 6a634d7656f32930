/*
 * Builds a blank EEPROM image for tests. It writes the model code, model type, map revision and
 * maker text, and sets the save marks to 0xFF. Then, for each list in kBlankRecords, it fills the
 * named runs of every record and the list's whole used bitmap with 0xFF. With every bitmap bit
 * set, each of these lists starts with no entry in use, which is the state the sheet tests mark
 * entries from.
 */
#include "tests/support/BlankImage.h"

#include "image/ImageFields.h"
#include "image/ListLayout.h"
#include "image/ModelIdentity.h"

#include <array>
#include <span>
#include <string_view>

namespace testing_support {
namespace {

// The 0xFF runs inside every record of a list: offset and length; the rest of each
// record is 0.
struct BlankField {
    int offset;
    int length;
};

struct BlankRecord {
    int kind;
    std::array<BlankField, 2> fields;
};

constexpr int kWhole = -1; // the whole record

// Entries naming one run leave the second field as {0, 0}. The address record gets two runs, the
// second from ChRef up to but not including OnOff.
constexpr auto kBlankRecords = std::to_array<BlankRecord>({
    {kListChannel, {{{ChannelField::Name, kNameSize}}}},
    {kListNetwork, {{{NetworkField::Name, kNameSize}}}},
    // name and identifier; the references
    {kListAddress,
     {{{AddressField::Name, AddressField::CallType}, {AddressField::ChRef, AddressField::OnOff - AddressField::ChRef}}}},
    {kListMessage, {{{0, kWhole}}}},
    {kListPhoneLink, {{{0, kWhole}}}},
    {kListProfile, {{{0, kWhole}}}},
    {kListAleNetId, {{{0, kWhole}}}},
    {kListAleSelfId, {{{AleIdField::Id, AleIdField::Number}}}},
    {kListAleCallId, {{{AleIdField::Id, AleIdField::Number}}}},
    {kListAleMessage, {{{0, kWhole}}}},
});

void Put(cmcEeprom& image, int address, std::string_view text)
{
    // Writes text.size() bytes, with no terminating zero.
    image.WriteBlock(address, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
}

void BlankList(cmcEeprom& image, const ListLayout& layout, std::span<const BlankField> fields)
{
    for (int i = 0; i < layout.entries; ++i)
        for (const BlankField& field : fields)
            FillBytes(image, EntryAddress(layout, i) + field.offset, field.length == kWhole ? layout.size : field.length,
                      0xFF);
    // (entries + 7) / 8 rounds up to whole bytes; 10 entries need 2 bytes, so the last byte's six
    // spare bits are set too.
    FillBytes(image, layout.usedBitmap, (layout.entries + 7) / 8, 0xFF);
}

} // namespace

cmcEeprom MakeBlankImage(int modelType)
{
    cmcEeprom image(cmcEeprom::kImageSize);
    Put(image, kModelCodeAddress, kModelCode);
    // Only the low four bits are stored, so a type of 19 is written as 3.
    image.SetByte(kModelTypeAddress, static_cast<uint8_t>(modelType & 0x0F));
    image.SetByte(kMapRevisionAddress, kMapRevision);
    Put(image, kMakerTextAddress, kMakerText);
    FillBytes(image, kSaveMarksAddress, kSaveMarksSize, 0xFF);
    for (const BlankRecord& record : kBlankRecords)
        BlankList(image, *FindListLayout(record.kind), record.fields);
    return image;
}

} // namespace testing_support
