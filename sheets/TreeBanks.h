#pragma once
#include <optional>
#include <string_view>

class ListContext;

// What decides the picture of a bank's tree node.
struct BankState {
    bool firstTest = false;   // the model's first bank test
    bool trunking = false;    // the bank's trunking flag
    bool hasChannels = false; // a channel of the bank holds a frequency
};

// The tree picture of a bank: 8 and 9 for the first test, 6 and 7 for a trunking bank,
// else 4 and 5; the higher one when the bank has channels.
int BankIcon(const BankState& state);

// The bank a tree node's sheet reference names: only a "[St_ChBank]key,Bank n" reference
// counts, n being the decimal after "Bank" with blanks around it trimmed. Icons and
// renaming both read the number this one way.
std::optional<int> BankOfReference(std::string_view reference);

// The bank's state in the current image.
BankState BankStateOf(ListContext& lists, int bank);
