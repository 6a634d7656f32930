#include "tests/support/BlankImage.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace testing_support {
namespace {

// A run of bytes inside every record of a list: offset, length, fill.
struct BlankField {
    int offset;
    int length;
    uint8_t fill;
};

struct BlankList {
    int first;
    int size;
    int entries;
    std::array<BlankField, 2> fields; // the rest of each record is 0
};

const BlankList kLists[] = {
    {0x0795, 29, 500, {{{9, 20, 0xFF}}}},                 // channels: name
    {0x8495, 89, 10, {{{0, 20, 0xFF}}}},                  // networks: name
    {0x4039, 35, 500, {{{0, 28, 0xFF}, {29, 5, 0xFF}}}},  // addresses: name, id, references
    {0x880F, 64, 10, {{{0, 64, 0xFF}}}},                  // messages
    {0x8A8F, 28, 30, {{{0, 28, 0xFF}}}},                  // phone links: name, id, references
    {0x8DD7, 26, 20, {{{0, 26, 0xFF}}}},                  // profiles: name, id, network
    {0xB46F, 15, 100, {{{0, 15, 0xFF}}}},                 // ALE network ids
    {0x8FDF, 18, 20, {{{0, 17, 0xFF}}}},                  // ALE self ids: id, references
    {0x9147, 18, 500, {{{0, 17, 0xFF}}}},                 // ALE call ids: id, references
    {0xBA4B, 90, 10, {{{0, 90, 0xFF}}}},                  // ALE messages
};

constexpr int kUsedBitmaps = 0xCA3D;
constexpr int kUsedBitmapsEnd = 0xCB17;

void Put(cmcEeprom& image, int address, std::string_view text)
{
    image.WriteBlock(address, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int64_t>(text.size()));
}

void Fill(cmcEeprom& image, int address, int length, uint8_t value)
{
    std::fill_n(image.Bytes().begin() + address, length, value);
}

} // namespace

cmcEeprom MakeBlankImage(int modelType)
{
    cmcEeprom image(cmcEeprom::kImageSize);
    Put(image, 0x0643, "QM4410");
    image.SetByte(0x0680, static_cast<uint8_t>(modelType & 0x0F));
    image.SetByte(0x0700, 2);
    Put(image, 0xD38D, "QARN Inc");
    Fill(image, 0xCA3B, 2, 0xFF);
    for (const BlankList& list : kLists)
        for (int i = 0; i < list.entries; ++i)
            for (const BlankField& field : list.fields)
                Fill(image, list.first + i * list.size + field.offset, field.length, field.fill);
    Fill(image, kUsedBitmaps, kUsedBitmapsEnd - kUsedBitmaps, 0xFF);
    return image;
}

} // namespace testing_support
