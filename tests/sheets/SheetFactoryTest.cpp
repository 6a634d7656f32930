/*
 * Checks that CreateSheet turns a sheet reference string into a sheet of the right kind, with the
 * key and parameter split out of it. Each case's kind is read back through NamedKind, whose name
 * says which entry of `kinds` made it. Every result keeps the whole reference and comes back
 * unbuilt.
 */
#include "sheets/SheetFactory.h"
#include "tests/sheets/SheetFixture.h"

#include <gtest/gtest.h>

namespace {

class SheetFactory : public testing_support::SheetFixture {};

// A kind that says which one it is.
class NamedKind : public cuiSheet {
public:
    NamedKind(const SheetContext& context, cmcGTex& table, const std::string& key, std::string name)
        : cuiSheet(context, table, key), name(std::move(name))
    {
    }
    std::string name;
};

TEST_F(SheetFactory, TheReferenceChoosesTheKind)
{
    // Returns a factory that stamps every sheet it makes with `name`, so the test can tell which
    // entry of `kinds` built it.
    const auto maker = [](const char* name) {
        return [name](const SheetContext& context, cmcGTex& table, const std::string& key) {
            return std::make_unique<NamedKind>(context, table, key, name);
        };
    };
    SheetKinds kinds;
    kinds.byType["St_Common"] = maker("common");
    kinds.memoryChannels = maker("memory channels");
    struct Case {
        const char* reference;
        const char* kind; // "" for the plain sheet
        const char* key;
        const char* param;
    };
    // The cases expect an Mch key to give the memory-channel kind even under an unregistered
    // "[St_Other]" type, and a reference without a comma to give an empty parameter.
    const Case cases[] = {
        {"[St_Common]GI_Sheet_Common,5", "common", "GI_Sheet_Common", "5"},
        {"GI_Sheet_Mch,R1", "memory channels", "GI_Sheet_Mch", "R1"},
        {"[St_Other]GI_Sheet_Mch,x", "memory channels", "GI_Sheet_Mch", "x"},
        {"[St_Common]GI_Sheet_Common,R", "common", "GI_Sheet_Common", "R"},
        {"GI_Sheet_Plain,5", "", "GI_Sheet_Plain", "5"},
        {"[St_Channels]GI_Sheet_List", "", "GI_Sheet_List", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        const std::unique_ptr<cuiSheet> sheet = CreateSheet(c.reference, context, table, kinds);
        // A failed cast means a plain cuiSheet was made, and the empty string stands for it in the
        // table.
        const auto* kind = dynamic_cast<NamedKind*>(sheet.get());
        EXPECT_EQ(kind ? kind->name : std::string(), c.kind);
        EXPECT_EQ(sheet->Key(), c.key);
        EXPECT_EQ(sheet->GetParam(), c.param);
        EXPECT_EQ(sheet->GetSheetRef(), c.reference);
        EXPECT_FALSE(sheet->IsBuilt()); // the caller configures it first
    }
}

} // namespace
