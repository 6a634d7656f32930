/*
 * Implements the byte queue on one vector, where front_ marks the consumed prefix. Rebuild copies
 * the unread bytes into fresh storage whenever growth, Clear or Compact needs it. The assign and
 * append paths find a source that lies in the buffer's own content before any growth can move it.
 */
#include "foundation/cmcBuff.h"

#include "foundation/Fatal.h"

#include <algorithm>
#include <functional>

cmcBuff::cmcBuff() { Rebuild(1); }

cmcBuff::cmcBuff(const cmcBuff& other) : cmcBuff() { Assign(other); }

cmcBuff& cmcBuff::operator=(const cmcBuff& other)
{
    Assign(other);
    return *this;
}

void cmcBuff::Clear()
{
    bytes_.clear();
    front_ = 0;
    Rebuild(1);
}

// Fresh storage of `capacity` bytes (at least 1, so Data() is never null) that
// starts with the unread bytes; the consumed ones are dropped.
void cmcBuff::Rebuild(size_t capacity)
{
    std::vector<uint8_t> fresh;
    fresh.reserve(std::max<size_t>(capacity, 1));
    // The reserve comes first so that assigning a range that fits keeps the requested capacity.
    fresh.assign(bytes_.begin() + static_cast<std::ptrdiff_t>(front_), bytes_.end());
    bytes_.swap(fresh);
    front_ = 0;
}

void cmcBuff::SetLength(int length)
{
    const size_t wanted = static_cast<size_t>(std::max(length, 0));
    if (wanted > Capacity())
        Rebuild(static_cast<size_t>(Length()) / 4 + wanted);
    bytes_.resize(front_ + wanted);
}

void cmcBuff::Assign(const cmcBuff& other) { AssignBytes(other.Data(), other.Length()); }

void cmcBuff::AssignBytes(const uint8_t* bytes, int count)
{
    // A part of this buffer's own content: keep just that part.
    if (const auto offset = OffsetInContent(bytes)) {
        // Moving the front past the bytes before the part, then setting the length, keeps the part
        // without copying it; a count beyond the content grows it with zeros.
        front_ += *offset;
        SetLength(count);
        return;
    }
    SetLength(0);
    AppendBytes(bytes, count);
}

void cmcBuff::Append(const cmcBuff& other) { AppendBytes(other.Data(), other.Length()); }

void cmcBuff::AppendBytes(const uint8_t* bytes, int count)
{
    if (count <= 0)
        return;
    // The source may be this buffer's own content, which a growth moves.
    const auto offset = OffsetInContent(bytes);
    const int oldLength = Length();
    SetLength(oldLength + count);
    // The copy reads from the content's new position, found through the offset, not from the old
    // pointer.
    std::copy_n(offset ? Data() + *offset : bytes, count, Data() + oldLength);
}

void cmcBuff::AppendChar(char c) { AppendFill(static_cast<uint8_t>(c), 1); }

void cmcBuff::AppendByte(int value) { AppendFill(static_cast<uint8_t>(value & 0xFF), 1); }

void cmcBuff::AppendFill(uint8_t value, int count)
{
    if (count <= 0)
        return;
    const int oldLength = Length();
    SetLength(oldLength + count);
    std::fill_n(Data() + oldLength, count, value);
}

uint8_t& cmcBuff::At(int i)
{
    if (i < 0 || i >= Length())
        Fatal("Out of cmcBuff element !");
    return Data()[i];
}

const uint8_t& cmcBuff::At(int i) const { return const_cast<cmcBuff&>(*this).At(i); }

int cmcBuff::PopFront()
{
    if (Length() == 0)
        return -1;
    const int first = bytes_[front_++];
    // Compacting only past 4096 consumed bytes keeps PopFront cheap per byte while limiting the
    // dead prefix.
    if (front_ > kMaxConsumed)
        Compact();
    return first;
}

void cmcBuff::Compact() { Rebuild(static_cast<size_t>(Length())); }

std::optional<size_t> cmcBuff::OffsetInContent(const uint8_t* bytes) const
{
    // std::less gives a total order even for pointers into unrelated storage; an empty buffer
    // matches no pointer.
    const std::less<const uint8_t*> before;
    if (before(bytes, Data()) || !before(bytes, Data() + Length()))
        return std::nullopt;
    return static_cast<size_t>(bytes - Data());
}
