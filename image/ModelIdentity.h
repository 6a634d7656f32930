#pragma once
#include "image/cmcQcfFile.h"

#include <cstdint>
#include <string_view>
#include <vector>

class cmcEeprom;

// What identifies this transceiver model in files, clone frames and images.

inline constexpr uint32_t kModelId = 0x3500;       // model word A
inline constexpr int32_t kCloneBaseEnd = 0xD39F;    // last address of the base clone range
inline constexpr int kMapRevision = 2;              // memory-map revision of this program
inline constexpr int kModelTypeAddress = 0x680;     // low nibble: the model type an image was made for

// Where an image says which model and which memory map it holds, and who made it.
inline constexpr int kModelCodeAddress = 0x643;
inline constexpr std::string_view kModelCode = "QM4410";
inline constexpr int kMapRevisionAddress = 0x700;
inline constexpr int kMakerTextAddress = 0xD38D;
inline constexpr std::string_view kMakerText = "QARN Inc";
// Two bytes a save or a write marks 0xFF.
inline constexpr int kSaveMarksAddress = 0xCA3B;
inline constexpr int kSaveMarksSize = 2;
// The document's comment: the clone comment setting, and the comment line of its file.
inline constexpr int kCloneCommentAddress = 0x702;
inline constexpr int kCloneCommentLength = 16;

// Model word B for a model type of the settings: 0 -> 1, 1 -> 2, 3 -> 4, any other 1.
uint32_t VariantCodeForModelType(int modelType);

// The model check of every clone-data file: word A must be this model (else code 3)
// and word B one of its variants 1, 2 or 4 (else code 4), so a file of any variant loads.
bool CheckModelIds(uint32_t modelId, uint32_t variantCode, int& code);

// The map-revision check of documents and templates.
bool IsSupportedMapRev(int mapRev);

// A model word as files carry it: written in hex, read as decimal digits accumulated in
// base 16. Both agree for the words this model uses, so files written by either way load.
// The digits must already be known to be decimal.
uint32_t DecimalDigitsInBase16(std::string_view digits);
// The model type an image was made for: 1 or 3 from the low nibble of its model byte, else 0.
int ModelTypeFromImage(const cmcEeprom& image);

// The address ranges of a clone operation: 0 clone write, 1 clone read, 2 and 3
// file save and load, 5 repeater data; any other mode the base range.
std::vector<CloneRange> MakeCloneRanges(int mode);

// Sets the model words of a model type and this model's checks on a clone-data file,
// as documents and templates are saved and loaded.
void PrepareModelFile(cmcQcfFile& file, int modelType);
