// The model's constant capabilities, its variants and the used-channel counts.
#include "tests/image/ListFixture.h"

#include "image/ListLayout.h"
#include "image/ModelCapabilities.h"

using namespace list_tests;

namespace {

class Capabilities : public ListFixture {
protected:
    // Loads the channel's record, changes only its receive frequency and name (fitted to the
    // 20-character field), then writes the record back to the image.
    void PutChannel(int index, uint32_t rx, std::string_view name)
    {
        datCh record = Load(kListChannel, index);
        record.RxFreq = rx;
        record.Name = Text<20>(name);
        record.Store();
    }
};

} // namespace

TEST_F(Capabilities, EveryOptionIsAbsentForEveryModelType)
{
    // Each capability check takes no argument, so the result cannot depend on the model; every one
    // returns 0.
    for (int (*test)() : {HasPmrOption, HasTavxOption, HasP25Option, HasKcoopOption, HasLtrOption, HasMdcOption,
                          IsMobileModel, IsHandheldModel, IsRepeaterModel})
        EXPECT_EQ(test(), 0);
    // Model types 0 to 3 all map to variant 0, whether the variant comes from the type or from the
    // model.
    for (int type = 0; type < 4; ++type) {
        model.SetModelType(type);
        EXPECT_EQ(ModelTypeToVariant(type), 0);
        EXPECT_EQ(GetModelVariant(model), 0);
        EXPECT_EQ(IsModelVariant1(model), 0);
    }
    EXPECT_EQ(IsCategoryShown(35), 1);
}

TEST(ModelCapabilities, SubCodesNameTheirVariants)
{
    // Only sub-codes 2 and 4 give a non-zero variant (1 and 3); 1, 0, 3, 5 and -1 all give 0.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {0, 0}, {3, 0}, {5, 0}, {-1, 0}};
    for (const auto& [subCode, variant] : cases)
        EXPECT_EQ(SubCodeToModelVariant(subCode), variant) << subCode;
}

TEST_F(Capabilities, CountsTheChannelsTheImageHoldsInUse)
{
    PutChannel(7, 14200000, "SEVEN");
    PutChannel(8, 7000000, ""); // a frequency without a name is not in use: the image drops it
    PutChannel(9, 0, "NINE");
    const struct {
        int first, last, count;
    } cases[] = {{10, 5, -1}, {0, 500, -1}, {-1, 3, -1}, {7, 7, 1}, {6, 6, 0}, {0, 499, 1}, {8, 9, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CountUsedChannels(model, current, c.first, c.last), c.count) << c.first << ".." << c.last;
    EXPECT_EQ(CountAllUsedChannels(model), 1);
    // The blank template holds no used channel.
    EXPECT_EQ(CountUsedChannels(model, templateImage, 0, 499), 0);
    // Bank 0 gives -1, the same result as an invalid range.
    EXPECT_EQ(CountBankUsedChannels(0), -1);
}
