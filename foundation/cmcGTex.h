#pragma once
#include "platform/Installed.h"

#include <cstdint>
#include <fstream>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A keyed text table over an overlay file or a program-built array of lines.
// A key line is "#" followed by the key's name; the lines after it are the key's
// values 0, 1, 2 ... A bare "#" is a value (by convention it closes a list), and the
// key line "#End_Of_Ovl" ends the table. The first occurrence of a key wins.
//
// Start-up must not read whole overlay files, so a file is opened at the first
// lookup and scanned only as far as the keys asked for so far; keys found deep in
// the list move to its front, reading a key's values in order continues from the
// last one read, and value lines go through a small most-recently-used cache.
class cmcGTex {
public:
    cmcGTex();
    ~cmcGTex();
    cmcGTex(const cmcGTex&) = delete;
    cmcGTex& operator=(const cmcGTex&) = delete;

    // Makes this a table over the file, opened at the first lookup. Drops all
    // state (keys, cached lines, open file). Answers 1.
    int Open(const std::string& fileName);
    // Makes this a table over `lines` (the end of the vector also ends the table);
    // a line is cut at its first newline and at the line limit. Only while the
    // table has no source: otherwise answers 0 and changes nothing.
    int SetTable(std::vector<std::string> lines);

    // Value n of the key. Past the key's own values this is the next line of the
    // table, so a list walk sees the "#" that closes it. A missing key, or a line
    // past the end of the table, is fatal.
    std::string GetLine(std::string_view key, int n);
    std::string GetText(std::string_view key);

private:
    using Pos = std::int64_t; // a file offset or an index into the line array
    enum class Source { None, Lines, File };
    struct Line {
        std::string text;
        Pos next; // where the following line starts
    };
    struct Key {
        std::string name;
        Pos value0;
        Pos afterLastRead;
        int indexAfterLastRead;
    };
    struct CachedLine {
        Pos offset;
        Line line;
    };

    void Reset(Source source);
    Key* FindKey(std::string_view name);
    Key* ScanNextKey();
    bool OpenSource();
    std::optional<Line> ReadLine(Pos pos);
    std::optional<Line> ReadFileLine(Pos pos);
    std::optional<Line> ReadValueLine(Pos pos);
    [[noreturn]] static void NotFound(std::string_view key);

    Source source_ = Source::None;
    std::string fileName_;
    std::ifstream file_;
    Pos streamPos_ = -1; // where the file stream stands, -1 when unknown
    std::vector<std::string> lines_;
    Pos scanPos_ = 0;
    bool scanUnfinished_ = true;
    std::list<Key> keys_;
    std::list<CachedLine> cache_; // most recently used first
};

// The key's values 0, 1, 2 ... joined with "\n", up to the first value that begins
// with "#" (an empty value is an empty line).
std::string GetGtexMessage(cmcGTex& table, std::string_view key);

// The chosen language's texts.
using GTexService = platform::Installed<cmcGTex>;
// The language index.
struct BaseGTexTag;
using BaseGTexService = platform::Installed<cmcGTex, BaseGTexTag>;
