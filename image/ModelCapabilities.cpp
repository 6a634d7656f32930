/*
 * Answers the model-capability questions used elsewhere: model variant, option and form-factor
 * checks, and counts of used channels. Variant lookup and every option check here return fixed
 * values. The counts load each channel of a range through a datCh and tally its used bit.
 */
#include "image/ModelCapabilities.h"

#include "image/ListContext.h"
#include "image/ListLayout.h"
#include "image/datCh.h"

// Every model type maps to variant 0, so IsModelVariant1 yields 0 for any context.
int ModelTypeToVariant(int) { return 0; }

int GetModelVariant(const ListContext& context) { return ModelTypeToVariant(context.ModelType()); }

// Sub code 2 gives variant 1 and sub code 4 gives variant 3; any other code gives 0.
int SubCodeToModelVariant(int subCode)
{
    switch (subCode) {
    case 2: return 1;
    case 4: return 3;
    default: return 0;
    }
}

int IsModelVariant1(const ListContext& context) { return GetModelVariant(context) == 1 ? 1 : 0; }

int HasPmrOption() { return 0; }
int HasTavxOption() { return 0; }
int HasP25Option() { return 0; }
int HasKcoopOption() { return 0; }
int HasLtrOption() { return 0; }
int HasMdcOption() { return 0; }
int IsMobileModel() { return 0; }
int IsHandheldModel() { return 0; }
int IsRepeaterModel() { return 0; }

int CountUsedChannels(ListContext& context, cmcEeprom& image, int first, int last)
{
    const auto inList = [](int index) { return index >= 0 && index < kChannelCount; };
    // Returns -1 for a bound outside the channel list or a reversed range, such as first 5 and
    // last 4.
    if (!inList(first) || !inList(last) || last < first)
        return -1;
    datCh record(context, &image);
    int used = 0;
    for (int index = first; index <= last; ++index)
        used += record.LoadAt(kListChannel, index).Used != 0 ? 1 : 0;
    return used;
}

int CountUsedChannelsCurrent(ListContext& context, int first, int last)
{
    return CountUsedChannels(context, context.CurrentImage(), first, last);
}

int CountAllUsedChannels(ListContext& context) { return CountUsedChannelsCurrent(context, 0, kChannelCount - 1); }

// Returns -1 for any bank.
int CountBankUsedChannels(int) { return -1; }

int IsCategoryShown(int) { return 1; }
