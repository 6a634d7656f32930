// The clipboard copies entries of one kind out of an image and pastes them into another.
#include "tests/image/ListFixture.h"

#include "image/AddressIdCache.h"
#include "image/ListLayout.h"
#include "image/datClipCh.h"

using namespace list_tests;

namespace {

class Clipboard : public ListFixture {
protected:
    // Channel i of the image gets the name and row flag given.
    void PutChannel(cmcEeprom& image, int index, std::string_view name, uint8_t rowFlag = 0)
    {
        datCh record = Load(image, kListChannel, index);
        // The frequency 7000000 + 10000 * index makes each entry distinct. For example, entry 12
        // gets 7120000, which the paste check recomputes.
        record.RxFreq = 7000000 + 10000 * static_cast<uint32_t>(index);
        record.Name = Text<20>(name);
        record.RowFlag = rowFlag;
        record.Store();
    }
    std::array<uint8_t, 20> NameOf(int index) { return Load(kListChannel, index).Name; }

    // The clipboard is bound to the fixture's model, whose address id cache a paste updates.
    datClipCh clip{model};
};

} // namespace

TEST_F(Clipboard, CopiesFromTheTemplateAndPastesIntoTheDocument)
{
    for (int i = 10; i < 13; ++i)
        PutChannel(templateImage, i, "TPL" + std::to_string(i), 0x08);
    // The source and destination images are chosen per call. Here the copy comes from the template
    // and the paste goes into current.
    clip.Copy(templateImage, kListChannel, 10, 3);
    EXPECT_EQ(clip.Kind(), kListChannel);
    EXPECT_EQ(clip.Start(), 10);
    EXPECT_EQ(clip.Count(), 3);

    clip.Paste(current, kListChannel, 20, 3);
    for (int i = 0; i < 3; ++i) {
        const datCh pasted = Load(kListChannel, 20 + i);
        EXPECT_EQ(pasted.Name, Text<20>("TPL" + std::to_string(10 + i)));
        EXPECT_EQ(pasted.RxFreq, 7000000u + 10000u * static_cast<uint32_t>(10 + i));
        EXPECT_EQ(pasted.RowFlag, 0x08);
        EXPECT_EQ(pasted.Used, 1);
    }
    // Entry 20 of the template still has no data, so the paste wrote only into current.
    EXPECT_EQ(Load(templateImage, kListChannel, 20).HasData, false) << "the source is untouched";
}

TEST_F(Clipboard, AddressesTakeTheirIdentifiersAlongFromTheSourceImage)
{
    // Cache entry 4 gets a different short id first, so the check below shows that the paste
    // replaced it.
    model.AddressIds().Set(4, {{0x77, 0x7F, 0xFF, 0xFF, 0xFF}, AddressIdCache::Blank().longId});
    datCh source = Load(templateImage, kListAddress, 4);
    source.Name = Text<20>("TPL");
    source.ShortId = {0x12, 0x3F, 0xFF, 0xFF, 0xFF};
    source.Store();

    clip.Copy(templateImage, kListAddress, 4, 1);
    clip.Paste(current, kListAddress, 4, 1);
    EXPECT_EQ(model.AddressIds().Get(4).shortId, (AddressIdCache::ShortId{0x12, 0x3F, 0xFF, 0xFF, 0xFF}));
    // The id also lands in the image, at 0x4039 + 4 * 35 + 20 = 0x40D9.
    EXPECT_EQ(Bytes(current, 0x4039 + 4 * 35 + 20, 3), (std::vector<uint8_t>{0x12, 0x3F, 0xFF}));
}

TEST_F(Clipboard, PastesTheSmallerOfItsCountAndTheRoomGiven)
{
    for (int i = 0; i < 4; ++i)
        PutChannel(current, i, "SRC" + std::to_string(i));
    clip.Copy(current, kListChannel, 0, 4);
    struct Case {
        int n;
        int written;
    };
    // Each paste writes the smaller of the clip count and n: 9 gives 4, 2 gives 2 and 0 gives 0.
    // The starts 190, 120 and 100 keep the checked rows apart, and the fifth row shows that
    // nothing was written beyond.
    for (const Case c : {Case{9, 4}, Case{2, 2}, Case{0, 0}}) {
        SCOPED_TRACE(c.n);
        const int start = 100 + 10 * c.n;
        clip.Paste(current, kListChannel, start, c.n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Load(kListChannel, start + i).Used, i < c.written ? 1 : 0) << i;
    }
}

TEST_F(Clipboard, APastePastTheEndOfTheListStopsAtTheLastEntry)
{
    for (int i = 0; i < 4; ++i)
        PutChannel(current, i, "SRC");
    clip.Copy(current, kListChannel, 0, 4);
    const cmcEeprom before = current;
    // Only rows 498 and 499 exist from row 498 on, so two of the four entries are pasted. The
    // bytes after the channel list stay as before.
    clip.Paste(current, kListChannel, 498, 4);
    EXPECT_EQ(Load(kListChannel, 498).Used, 1);
    EXPECT_EQ(Load(kListChannel, 499).Used, 1);
    EXPECT_EQ(Bytes(current, 0x4039, 64), Bytes(before, 0x4039, 64)) << "the address list after the channels";
}

TEST_F(Clipboard, AnEmptyOrOtherKindClipboardPastesNothing)
{
    // A new clipboard matches no kind, not even 0.
    EXPECT_FALSE(clip.IsSameKind(0));
    EXPECT_FALSE(clip.IsSameKind(kListChannel));
    PutChannel(current, 0, "SRC");
    // A zero-count copy still sets the kind, yet it pastes nothing.
    clip.Copy(current, kListChannel, 0, 0);
    EXPECT_TRUE(clip.IsSameKind(kListChannel));
    EXPECT_EQ(clip.Count(), 0);
    const cmcEeprom before = current;
    clip.Paste(current, kListChannel, 5, 10);
    clip.Copy(current, kListChannel, 0, 1);
    // A channel clip pasted into the address list writes nothing.
    clip.Paste(current, kListAddress, 5, 1);
    EXPECT_TRUE(current.Equals(before));
    clip.Clear();
    EXPECT_EQ(clip.Kind(), 0);
    // After Clear, the kind reads 0 and again matches nothing.
    EXPECT_FALSE(clip.IsSameKind(0));
}

TEST_F(Clipboard, ACopyKeepsItsContentAndNoImage)
{
    PutChannel(current, 0, "BEFORE");
    // The copy holds its own records with no image. So renaming entry 0 afterwards does not reach
    // the paste.
    clip.Copy(current, kListChannel, 0, 1);
    PutChannel(current, 0, "AFTER");
    clip.Paste(current, kListChannel, 1, 1);
    EXPECT_EQ(NameOf(1), Text<20>("BEFORE"));
    for (const datCh& record : clip.Records())
        EXPECT_EQ(record.Image(), nullptr);
}

TEST_F(Clipboard, KeepFlagsPasteKeepsTheDestinationsRowFlag)
{
    PutChannel(current, 0, "SRC", 0x08);
    PutChannel(current, 1, "DST", 0x0C);
    PutChannel(current, 2, "DST", 0x0C);
    clip.Copy(current, kListChannel, 0, 1);
    // PasteKeepFlags takes the content but keeps 0x0C, the destination's row flag.
    clip.PasteKeepFlags(current, kListChannel, 1, 1);
    clip.Paste(current, kListChannel, 2, 1);
    EXPECT_EQ(NameOf(1), Text<20>("SRC"));
    EXPECT_EQ(Load(kListChannel, 1).RowFlag, 0x0C);
    EXPECT_EQ(Load(kListChannel, 2).RowFlag, 0x08) << "a plain paste takes the source's flag";
}
