#include "foundation/cmcGTex.h"

#include "foundation/BoundedLine.h"
#include "foundation/Fatal.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

constexpr std::size_t kMaxLine = 8191;     // bytes of one line, without its line end
constexpr std::size_t kCacheSize = 64;     // cached value lines
constexpr std::ptrdiff_t kFrontDepth = 10; // keys found deeper move to the front
constexpr std::string_view kEndKey = "End_Of_Ovl";

using Traits = std::char_traits<char>;

struct RawLine {
    std::string text;
    std::int64_t length = 0;   // bytes of the line in the file, line end included
    std::int64_t consumed = 0; // bytes taken from the stream
};

// A line that reached the limit: a line end right after it still ends it, anything
// else begins the next line. A "\r" not followed by "\n" belongs to the next line,
// but it has been taken from the stream already.
RawLine EndLongLine(std::streambuf& buf, RawLine line)
{
    line.consumed = line.length;
    if (buf.sgetc() != '\r')
        return line;
    buf.sbumpc();
    ++line.consumed;
    if (buf.sgetc() == '\n') {
        buf.sbumpc();
        ++line.consumed;
        line.length = line.consumed;
    }
    return line;
}

// The line at the stream's place, without its "\n" or "\r\n"; nothing at the end of
// the file. A last line without a line end is still a line.
std::optional<RawLine> ReadRawLine(std::streambuf& buf)
{
    RawLine line;
    for (auto c = buf.sgetc(); !Traits::eq_int_type(c, Traits::eof()); c = buf.sgetc()) {
        if (line.text.size() == kMaxLine && c != '\n')
            return EndLongLine(buf, std::move(line));
        buf.sbumpc();
        ++line.length;
        if (c == '\n')
            break;
        line.text.push_back(Traits::to_char_type(c));
    }
    if (line.length == 0)
        return std::nullopt;
    if (line.text.ends_with('\r'))
        line.text.pop_back();
    line.consumed = line.length;
    return line;
}

bool IsKeyLine(std::string_view line) { return line.size() > 1 && line.front() == '#'; }

void CutArrayLine(std::string& line)
{
    const std::size_t end = std::min(line.find('\n'), kMaxLine);
    if (end < line.size())
        line.resize(end);
}

} // namespace

cmcGTex::cmcGTex() = default;
cmcGTex::~cmcGTex() = default;

int cmcGTex::Open(const std::string& fileName)
{
    Reset(Source::File);
    fileName_ = fileName;
    return 1;
}

int cmcGTex::SetTable(std::vector<std::string> lines)
{
    if (source_ != Source::None)
        return 0;
    Reset(Source::Lines);
    std::ranges::for_each(lines, CutArrayLine);
    lines_ = std::move(lines);
    return 1;
}

std::string cmcGTex::GetLine(std::string_view name, int n)
{
    Key* key = n >= 0 ? FindKey(name) : nullptr;
    if (!key)
        NotFound(name);
    const bool restart = key->indexAfterLastRead > n;
    Pos pos = restart ? key->value0 : key->afterLastRead;
    for (int index = restart ? 0 : key->indexAfterLastRead;; ++index) {
        std::optional<Line> line = ReadValueLine(pos);
        if (!line)
            NotFound(name);
        pos = line->next;
        if (index == n) {
            key->indexAfterLastRead = n + 1;
            key->afterLastRead = pos;
            return std::move(line->text);
        }
    }
}

std::string cmcGTex::GetText(std::string_view key) { return GetLine(key, 0); }

void cmcGTex::Reset(Source source)
{
    source_ = source;
    fileName_.clear();
    file_ = std::ifstream();
    streamPos_ = -1;
    lines_.clear();
    scanPos_ = 0;
    scanUnfinished_ = true;
    keys_.clear();
    cache_.clear();
}

cmcGTex::Key* cmcGTex::FindKey(std::string_view name)
{
    const auto found = std::ranges::find(keys_, name, &Key::name);
    if (found != keys_.end()) {
        if (std::distance(keys_.begin(), found) > kFrontDepth)
            keys_.splice(keys_.begin(), keys_, found);
        return &*found;
    }
    while (scanUnfinished_) {
        Key* key = ScanNextKey();
        if (key && key->name == name)
            return key;
    }
    return nullptr;
}

// One step of the key scan: reads the line at the scan position and answers the
// key it declares, if it is a key line.
cmcGTex::Key* cmcGTex::ScanNextKey()
{
    std::optional<Line> line = OpenSource() ? ReadLine(scanPos_) : std::nullopt;
    if (!line) {
        scanUnfinished_ = false;
        return nullptr;
    }
    scanPos_ = line->next;
    if (!IsKeyLine(line->text))
        return nullptr;
    Key& key = keys_.emplace_back(Key{line->text.substr(1), line->next, line->next, 0});
    if (key.name == kEndKey)
        scanUnfinished_ = false;
    return &key;
}

bool cmcGTex::OpenSource()
{
    if (source_ != Source::File)
        return source_ == Source::Lines;
    if (!file_.is_open()) {
        file_.open(fileName_, std::ios::binary);
        streamPos_ = 0;
    }
    return file_.is_open();
}

std::optional<cmcGTex::Line> cmcGTex::ReadLine(Pos pos)
{
    if (source_ == Source::File)
        return ReadFileLine(pos);
    if (pos < 0 || pos >= std::ssize(lines_))
        return std::nullopt;
    return Line{lines_[pos], pos + 1};
}

std::optional<cmcGTex::Line> cmcGTex::ReadFileLine(Pos pos)
{
    std::filebuf& buf = *file_.rdbuf();
    const Pos streamPos = std::exchange(streamPos_, -1); // unknown until the read succeeds
    std::optional<RawLine> raw;
    try {
        // Seeking drops the stream's buffer, so stay put when already there.
        if (pos != streamPos && buf.pubseekpos(pos, std::ios::in) != std::streampos(pos))
            return std::nullopt;
        raw = ReadRawLine(buf);
    } catch (const std::ios_base::failure&) {
        return std::nullopt; // a read error (a folder, a bad disk) ends the data like the end of the file
    }
    if (!raw)
        return std::nullopt;
    streamPos_ = pos + raw->consumed;
    if (pos == 0)
        DropByteOrderMark(raw->text);
    return Line{std::move(raw->text), pos + raw->length};
}

// Value lines of a file go through the cache; a line array is read directly.
std::optional<cmcGTex::Line> cmcGTex::ReadValueLine(Pos pos)
{
    if (source_ != Source::File)
        return ReadLine(pos);
    const auto hit = std::ranges::find(cache_, pos, &CachedLine::offset);
    if (hit != cache_.end()) {
        cache_.splice(cache_.begin(), cache_, hit);
        return hit->line;
    }
    std::optional<Line> line = ReadFileLine(pos);
    if (!line)
        return line;
    if (cache_.size() == kCacheSize)
        cache_.pop_back();
    cache_.push_front(CachedLine{pos, *line});
    return line;
}

void cmcGTex::NotFound(std::string_view key)
{
    Fatal("GTEX Error !\nThe index '" + std::string(key) + "' was not found.");
}

std::string GetGtexMessage(cmcGTex& table, std::string_view key)
{
    std::string text;
    for (int n = 0;; ++n) {
        std::string line = table.GetLine(key, n);
        if (line.starts_with('#'))
            return text;
        if (n > 0)
            text += '\n';
        text += line;
    }
}
