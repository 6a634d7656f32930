#pragma once
#include <cstdint>

class AddressIdCache;
class cmcEeprom;
class cmcEvMan;

// What the list records need of the model: its images, the address identifier cache
// of the current image, the row-flag bytes, the model type and the event bus.
// The model class provides it; tests use the model's plain data (ModelData).
class ListContext {
public:
    virtual ~ListContext() = default;

    // The document.
    virtual cmcEeprom& CurrentImage() = 0;
    // The model type's template image: the source of blank entries.
    virtual cmcEeprom& TemplateImage() = 0;
    // Belongs to the current image only.
    virtual AddressIdCache& AddressIds() = 0;

    virtual uint8_t GetRowFlag(const cmcEeprom& image, int table, int row) = 0;
    virtual void SetRowFlag(cmcEeprom& image, int table, int row, uint8_t value) = 0;

    virtual int ModelType() const = 0;
    virtual cmcEvMan& Bus() = 0;
};
