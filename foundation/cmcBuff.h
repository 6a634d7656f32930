#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Growable byte buffer that is a queue as well as an array: bytes are appended at
// the end and taken from the front. Clone frames, received byte streams and hex
// text conversions pass through it.
class cmcBuff {
public:
    cmcBuff();
    cmcBuff(const cmcBuff& other);
    cmcBuff& operator=(const cmcBuff& other);

    // Frees the storage and becomes empty.
    void Clear();

    // Sets the length (0 for a negative one). Storage that a growth adds is zeroed;
    // the growth adds a quarter of the current length on top, so appends are amortised.
    void SetLength(int length);
    void Resize(int length) { SetLength(length); }

    int Length() const { return static_cast<int>(bytes_.size() - front_); }
    // The first unread byte; never null, even when empty.
    uint8_t* Data() { return bytes_.data() + front_; }
    const uint8_t* Data() const { return bytes_.data() + front_; }

    void Assign(const cmcBuff& other);
    void AssignBytes(const uint8_t* bytes, int count);

    void Append(const cmcBuff& other);
    void AppendBytes(const uint8_t* bytes, int count);
    void AppendChar(char c);
    void AppendByte(int value); // its low 8 bits
    void AppendFill(uint8_t value, int count);

    // Byte i of the content; an index outside 0 to Length() - 1 is fatal.
    uint8_t& At(int i);
    const uint8_t& At(int i) const;

    // Removes and answers the first byte (0 to 255), or -1 when empty.
    int PopFront();

    // Moves the unread bytes to fresh storage of exactly their size (at least 1).
    void Compact();

private:
    // Once more bytes than this were taken from the front, they are released.
    static constexpr size_t kMaxConsumed = 4096;

    void Rebuild(size_t capacity);
    size_t Capacity() const { return bytes_.capacity() - front_; }
    // Where `bytes` lies inside the unread content, counted from Data(), if it does.
    std::optional<size_t> OffsetInContent(const uint8_t* bytes) const;

    std::vector<uint8_t> bytes_; // consumed bytes, then the content
    size_t front_ = 0;           // index of the first unread byte
};
