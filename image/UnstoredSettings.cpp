#include "image/UnstoredSettings.h"

#include "image/ImageFields.h"
#include "image/cmcEeprom.h"

#include <array>
#include <vector>

namespace {

// A new setting adds its field here, {address, length}, and its row-flag byte, {address, 1}.
constexpr std::array<UnstoredField, 0> kUnstoredSettings{};

} // namespace

std::span<const UnstoredField> UnstoredSettings() { return kUnstoredSettings; }

void DefaultUnstoredSettings(cmcEeprom& image, const cmcEeprom& templateImage, std::span<const UnstoredField> fields)
{
    for (const UnstoredField& field : fields) {
        std::vector<uint8_t> bytes(static_cast<size_t>(field.length));
        ReadBytes(image, field.address, bytes);
        if (!IsAllFF(bytes))
            continue;
        ReadBytes(templateImage, field.address, bytes);
        WriteBytes(image, field.address, bytes);
    }
}
