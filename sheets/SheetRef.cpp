#include "sheets/SheetRef.h"

SheetRef SheetRef::Parse(std::string_view reference)
{
    SheetRef ref;
    const size_t comma = reference.find(',');
    std::string_view head = reference.substr(0, comma);
    if (comma != std::string_view::npos)
        ref.param = reference.substr(comma + 1);
    // A "[" without a later "]" is part of the key: the key is then the whole head.
    const size_t open = head.find('[');
    const size_t close = open == std::string_view::npos ? open : head.find(']', open + 1);
    if (close != std::string_view::npos) {
        ref.type = head.substr(open + 1, close - open - 1);
        head = head.substr(close + 1);
    }
    ref.key = head;
    return ref;
}

namespace {

// Takes a run of decimal digits off the front of `text`; false when there is none.
bool TakeNumber(std::string_view& text)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    text.remove_prefix(digits);
    return digits > 0;
}

bool TakeText(std::string_view& text, std::string_view expected)
{
    if (!text.starts_with(expected))
        return false;
    text.remove_prefix(expected.size());
    return true;
}

} // namespace

bool IsLtrBankSheetReference(std::string_view reference)
{
    return TakeText(reference, "GI_Sheet_BankOpLtr,Bank ") && TakeNumber(reference) && TakeText(reference, ",") &&
           TakeNumber(reference) && reference == ",0";
}
