// A list replaced all or nothing: put back unless kept, and when kept, the entries the
// new rows left empty are blank and nothing refers to them any more.
#include "image/ListImport.h"
#include "image/ListLayout.h"
#include "image/ListRows.h"
#include "image/ModelData.h"
#include "image/cmcEeprom.h"
#include "image/datCh.h"
#include "tests/support/BlankImage.h"
#include "tests/support/FilledLists.h"
#include "tests/support/ManualScheduler.h"

#include "foundation/cmcEvMan.h"

#include <gtest/gtest.h>

namespace {

using namespace testing_support;

class ListImportTest : public ::testing::Test {
protected:
    ListImportTest()
    {
        FillLists(current, 7);
        model.AddressIds().RebuildChannelNameCache(current);
        original.Assign(current);
    }

    // Entry `index` of `kind` as the image held it before the import, stored again
    // into `image`.
    void StoreOriginal(int kind, int index, cmcEeprom& image)
    {
        datCh record(model, &original);
        record.LoadAt(kind, index);
        record.SetImage(&image);
        record.StoreKeepingReferences(kind, index);
    }

    ManualScheduler scheduler;
    cmcEvMan bus;
    cmcEeprom templateImage = MakeBlankImage(0);
    cmcEeprom current = MakeBlankImage(0);
    cmcEeprom original;
    ModelData model{current, templateImage, bus};
};

TEST_F(ListImportTest, AnImportNotKeptLeavesTheImageAsItWas)
{
    for (const int kind : {kListChannel, kListAddress, kListNetwork, kListMembership}) {
        SCOPED_TRACE(kind);
        {
            ListImport import(model, kind);
            import.Reset();
            StoreOriginal(kListChannel, 4, current);
        }
        EXPECT_TRUE(current.Equals(original));
    }
}

TEST_F(ListImportTest, AKeptImportBlanksTheEntriesLeftEmptyAndDropsTheirReferences)
{
    constexpr int kept = 4;
    cmcEeprom expected;
    expected.Assign(original);
    StoreOriginal(kListChannel, kept, expected);
    for (int row = 0; row < FindListLayout(kListChannel)->entries; ++row)
        if (row != kept)
            ChListSetBlankRow(model, expected, kListChannel, row, row);
    {
        ListImport import(model, kListChannel);
        import.Reset();
        StoreOriginal(kListChannel, kept, current);
        import.Keep({});
    }
    EXPECT_TRUE(current.Equals(expected));
}

} // namespace
