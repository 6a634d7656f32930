#include "foundation/BoundedLine.h"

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
        constexpr auto kSkip = static_cast<std::streamsize>(kLineSkipLimit);
        in.ignore(kSkip, '\n');
        if (in.gcount() == kSkip && !in.eof())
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
