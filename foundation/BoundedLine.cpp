#include "foundation/BoundedLine.h"

#include <string_view>

namespace {
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
} // namespace

bool ReadBoundedLine(std::istream& in, std::string& line, size_t limit, bool* cut)
{
    if (cut)
        *cut = false;
    line.resize(limit + 1);
    in.getline(line.data(), static_cast<std::streamsize>(line.size()));
    std::streamsize length = in.gcount();
    if (length == 0 || in.bad())
        return false;
    if (in.fail()) { // the limit was reached before the line end: drop the rest
        in.clear();
        // One character more than the skip may take: a line end as the skip's last
        // character still ends the line, and only a skip that took the extra one found
        // no line end within the limit.
        constexpr auto kSkip = static_cast<std::streamsize>(kLineSkipLimit);
        in.ignore(kSkip + 1, '\n');
        if (in.gcount() > kSkip && !in.eof())
            in.setstate(std::ios::failbit); // no line end in sight: stop here
        if (cut)
            *cut = true;
    } else if (!in.eof()) {
        --length; // the line feed
    }
    line.resize(static_cast<size_t>(length));
    if (line.ends_with('\r'))
        line.pop_back();
    return true;
}

void DropByteOrderMark(std::string& firstLine)
{
    if (firstLine.starts_with(kByteOrderMark))
        firstLine.erase(0, kByteOrderMark.size());
}
