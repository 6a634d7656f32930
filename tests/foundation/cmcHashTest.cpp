/*
 * Runs one set of dictionary tests against both dictionary kinds through a typed suite. Each
 * Values struct names the dictionary type, gives two distinct values of that type's value type,
 * and gives the text of the fatal error that a duplicate key must raise.
 */
#include "foundation/cmcHash.h"
#include "foundation/cmcHash2.h"
#include "tests/support/FatalCatcher.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Only the addresses of these two are used, as two distinct pointer values.
int gFirst;
int gSecond;

// The values and duplicate message of each dictionary kind.
struct IntValues {
    using Dictionary = cmcHash;
    static int32_t First() { return -5; }
    // The top byte is set, so the stored int32_t is negative, as First is.
    static int32_t Second() { return static_cast<int32_t>(0xFF000008); }
    static constexpr const char* kDuplicateText = "Overlapped Hash table.";
};

struct PointerValues {
    using Dictionary = cmcHash2;
    static void* First() { return &gFirst; }
    static void* Second() { return &gSecond; }
    static constexpr const char* kDuplicateText = "Overlapped Hash2 table.";
};

template <typename Values>
class Dictionaries : public testing::Test {};

using Kinds = testing::Types<IntValues, PointerValues>;
TYPED_TEST_SUITE(Dictionaries, Kinds);

} // namespace

TYPED_TEST(Dictionaries, FindAnswersTheValueOfExactlyThatKey)
{
    for (const int buckets : {0, 1, 101}) {
        SCOPED_TRACE(buckets);
        typename TypeParam::Dictionary dictionary(buckets);
        dictionary.Insert("CL_Flex0", TypeParam::First());
        // The length 3 keeps the embedded NUL, so this key differs from "A", which must not be
        // found.
        dictionary.Insert(std::string("A\0B", 3), TypeParam::Second());
        EXPECT_EQ(dictionary.Find("CL_Flex0"), TypeParam::First());
        EXPECT_EQ(dictionary.Find(std::string("A\0B", 3)), TypeParam::Second());
        EXPECT_EQ(dictionary.Find("cl_flex0"), std::nullopt); // bytes compare exactly
        EXPECT_EQ(dictionary.Find("CL_Flex"), std::nullopt);
        EXPECT_EQ(dictionary.Find("A"), std::nullopt);
        EXPECT_EQ(dictionary.Find(""), std::nullopt);
    }
}

TYPED_TEST(Dictionaries, DuplicateKeyIsFatal)
{
    typename TypeParam::Dictionary dictionary;
    dictionary.Insert("clRed", TypeParam::First());
    EXPECT_FATAL(dictionary.Insert("clRed", TypeParam::Second()), TypeParam::kDuplicateText);
    EXPECT_EQ(dictionary.Find("clRed"), TypeParam::First());
}
