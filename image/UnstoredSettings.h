#pragma once
#include <span>

class cmcEeprom;

// Settings that images made before them never stored. A setting added in bytes the older
// radios and documents leave erased (every byte 0xFF) is one field here, and so is its
// row-flag byte (0xFF there means locked): on every load of a document and every read
// from the radio, a field whose bytes are all still 0xFF takes the template image's bytes.
// So the new setting shows its default, unlocked, instead of an out-of-range value that
// refuses typing; a field holding anything else keeps it. Only a field for which 0xFF in
// every byte is no value the radio stores may be listed here.
struct UnstoredField {
    int address;
    int length;
};

// The program's fields: none yet, as every setting it edits is in every image it reads.
std::span<const UnstoredField> UnstoredSettings();

// Brings each field of `fields` still erased in `image` to `templateImage`'s bytes.
void DefaultUnstoredSettings(cmcEeprom& image, const cmcEeprom& templateImage, std::span<const UnstoredField> fields);
