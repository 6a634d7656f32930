#pragma once
// Shared fixture of the list tests: a blank current image and a blank template of model
// type 0, the model's data over them, and a bus whose sent events are recorded.
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "tests/support/BlankImage.h"
#include "tests/support/ManualScheduler.h"

#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace list_tests {

// A text field: the text, padded with 0xFF.
template <size_t N>
std::array<uint8_t, N> Text(std::string_view text)
{
    std::array<uint8_t, N> field;
    field.fill(0xFF);
    std::copy_n(text.begin(), std::min(text.size(), N), field.begin());
    return field;
}

inline std::vector<uint8_t> Bytes(const cmcEeprom& image, int address, int length)
{
    const auto bytes = image.Bytes().subspan(static_cast<size_t>(address), static_cast<size_t>(length));
    return {bytes.begin(), bytes.end()};
}

inline uint16_t U16(const cmcEeprom& image, int address)
{
    return static_cast<uint16_t>(image.Bytes()[static_cast<size_t>(address)] |
                                 image.Bytes()[static_cast<size_t>(address) + 1] << 8);
}

inline void PutU16(cmcEeprom& image, int address, uint16_t value)
{
    image.SetByte(address, static_cast<uint8_t>(value));
    image.SetByte(address + 1, static_cast<uint8_t>(value >> 8));
}

// Every field that refers to an entry of another list, at its documented addresses.
struct DocumentedSite {
    int referencedKind;
    int first; // address of the field in record 0
    int stride;
    int count;
    int width;
};

inline constexpr DocumentedSite kDocumentedSites[] = {
    {27, 0x4056, 35, 500, 2}, {27, 0x8AA9, 28, 30, 2},                           // channel in addresses, phone links
    {28, 0x4058, 35, 500, 1}, {28, 0x8AA8, 28, 30, 1}, {28, 0x8DF0, 26, 20, 1}, // network in addresses, phone
    {28, 0x8FEF, 18, 20, 1},  {28, 0x9157, 18, 500, 1},                          // links, profiles, ALE ids
    {30, 0x405A, 35, 500, 1},                                                     // message in addresses
    {31, 0x4059, 35, 500, 1},                                                     // phone link in addresses
    {33, 0x8FEE, 18, 20, 1},  {33, 0x9156, 18, 500, 1},                           // ALE network in ALE ids
};

inline int ReadSite(const cmcEeprom& image, const DocumentedSite& site, int record)
{
    const int address = site.first + record * site.stride;
    return site.width == 2 ? U16(image, address) : image.GetByte(address);
}

inline void WriteSite(cmcEeprom& image, const DocumentedSite& site, int record, int value)
{
    const int address = site.first + record * site.stride;
    if (site.width == 2)
        PutU16(image, address, static_cast<uint16_t>(value));
    else
        image.SetByte(address, static_cast<uint8_t>(value));
}

// Member bit of channel c in network t: bit c % 8 of byte c / 8 of the bitmap at 0x84AB + 89 t.
inline bool IsMember(const cmcEeprom& image, int network, int channel)
{
    return (image.GetByte(0x84AB + 89 * network + channel / 8) >> (channel % 8) & 1) != 0;
}

inline void SetMember(cmcEeprom& image, int network, int channel, bool member)
{
    const int address = 0x84AB + 89 * network + channel / 8;
    const auto mask = static_cast<uint8_t>(1 << (channel % 8));
    const uint8_t byte = image.GetByte(address);
    image.SetByte(address, static_cast<uint8_t>(member ? byte | mask : byte & ~mask));
}

class ListFixture : public testing::Test {
protected:
    ListFixture() { bus.AddListener<&ListFixture::OnEvent>(this); }
    ~ListFixture() override { bus.RemoveListener<&ListFixture::OnEvent>(this); }

    datCh Record(cmcEeprom& image) { return datCh(model, &image); }
    datCh Load(cmcEeprom& image, int kind, int index)
    {
        datCh record = Record(image);
        record.LoadAt(kind, index);
        return record;
    }
    datCh Load(int kind, int index) { return Load(current, kind, index); }

    void OnEvent(const cmcEvent& event)
    {
        if (event.Id != EV_Idle)
            events.emplace_back(event.Id, event.P2);
    }

    testing_support::ManualScheduler scheduler; // the bus's pump runs on it
    cmcEvMan bus;
    cmcEeprom current = testing_support::MakeBlankImage(0);
    cmcEeprom templateImage = testing_support::MakeBlankImage(0);
    ModelData model{current, templateImage, bus};
    std::vector<std::pair<int, intptr_t>> events; // id and second argument of each event seen
};

} // namespace list_tests
