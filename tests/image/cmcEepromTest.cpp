/*
 * Checks the byte image. A resize zero-fills even at the same size, and equality looks at both
 * size and bytes. Block reads and writes happen only when the whole block fits, and a byte access
 * outside the image is fatal.
 */
#include "image/cmcEeprom.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <climits>

TEST(cmcEeprom, ResizeClearsEvenAtTheSameSize)
{
    cmcEeprom image(16);
    image.Fill(0xAB);
    image.Resize(16);
    EXPECT_EQ(image.GetByte(15), 0);
    // A negative size gives an empty image.
    image.Resize(-3);
    EXPECT_EQ(image.Size(), 0);
}

TEST(cmcEeprom, EqualityAndAssign)
{
    EXPECT_TRUE(cmcEeprom().Equals(cmcEeprom()));
    EXPECT_TRUE(cmcEeprom(4).NotEquals(cmcEeprom(5)));
    cmcEeprom a(8), b;
    a.SetByte(3, 7);
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    b.SetByte(0, 1);
    EXPECT_FALSE(b.Equals(a));
}

TEST(cmcEeprom, BlockCopiesOnlyWhollyInside)
{
    struct Case {
        int64_t address;
        int64_t length;
        bool written;
    };
    // Zero lengths, negative addresses, and lengths that run past 16 or overflow all write
    // nothing.
    const Case cases[] = {
        {15, 1, true}, {15, 2, false}, {-1, 1, false}, {0, 0, false}, {0, 16, true}, {16, 1, false},
        {1, INT_MAX, false}, {1, INT64_MAX, false},
    };
    const uint8_t source[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "address " << c.address << " length " << c.length);
        cmcEeprom image(16);
        image.WriteBlock(c.address, source, c.length);
        EXPECT_EQ(image.NotEquals(cmcEeprom(16)), c.written);
        uint8_t out[16] = {};
        image.Fill(9);
        image.ReadBlock(c.address, out, c.length);
        // out starts zeroed. After Fill(9), a read that happens puts 9 in out[0].
        EXPECT_EQ(out[0] == 9, c.written);
    }
}

TEST(cmcEeprom, ByteAccessOutsideIsFatal)
{
    cmcEeprom image(16);
    EXPECT_FALSE(image.IsValidAddress(-1));
    EXPECT_FALSE(image.IsValidAddress(16));
    EXPECT_FATAL(image.SetByte(16, 0), "Out of EEPROM image address (SetByte).");
    EXPECT_FATAL(image.GetByte(-1), "Out of EEPROM image address (GetByte).");
}
