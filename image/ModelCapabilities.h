#pragma once

class ListContext;
class cmcEeprom;

// What the model in hand can do. The sheet options and the cell procedure ask these
// to decide which lines and cells exist; for this transceiver every option is absent.

int ModelTypeToVariant(int modelType);
// The variant of the model type in use.
int GetModelVariant(const ListContext& context);
// The variant a radio's sub code names: 1 -> 0, 2 -> 1, 4 -> 3, any other 0.
int SubCodeToModelVariant(int subCode);
int IsModelVariant1(const ListContext& context);
int HasPmrOption();
int HasTavxOption();
int HasP25Option();
int HasKcoopOption();
int HasLtrOption();
int HasMdcOption();
int IsMobileModel();
int IsHandheldModel();
int IsRepeaterModel();

// Channels first..last that the image holds in use (a frequency and a name): what saving,
// writing and the CSV export keep. -1 when first or last lies outside 0..499 or last < first.
int CountUsedChannels(ListContext& context, cmcEeprom& image, int first, int last);
int CountUsedChannelsCurrent(ListContext& context, int first, int last);
int CountAllUsedChannels(ListContext& context);
int CountBankUsedChannels(int bank);

// Every category is shown in this model.
int IsCategoryShown(int category);
