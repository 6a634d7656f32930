#pragma once
#include <array>

class cmcEeprom;

// Rewrites the references to list entries that a row move shifts: every reference to
// the old number becomes the new one and, for channels, the channel's member bit moves
// to the new number in all ten networks. A move runs through a temporary number:
// old -> kTemporary, new -> old, kTemporary -> new. The member bits parked under the
// temporary number live in this object, so one object serves one move command.
class RenumberChannelRefs {
public:
    static constexpr int kTemporary = 65534;

    explicit RenumberChannelRefs(cmcEeprom& image);

    // Nothing for old == new or a kind outside 27..33.
    void operator()(int kind, int oldNumber, int newNumber);

private:
    void MoveMemberBits(int oldNumber, int newNumber);

    cmcEeprom& image_;
    std::array<bool, 10> parked_{};
};
