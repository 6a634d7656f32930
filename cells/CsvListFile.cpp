#include "cells/CsvListFile.h"

#include "cells/datChCsv.h"
#include "foundation/BoundedLine.h"
#include "foundation/CommaText.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "image/ListCounters.h"
#include "image/ListLayout.h"
#include "image/ModelIdentity.h"
#include "image/TableFlags.h"
#include "image/datCh.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace {

constexpr int kOk = 0;
constexpr int kModel = 3;
constexpr int kVariant = 4;
constexpr int kFormat = 6;
constexpr int kSheetTitle = 11;
constexpr int kNoHeader = 12;
constexpr int kWrongKind = 13;

// The cell for a network's members and the block commands keep the same limit.
constexpr int kMaxNetworkMembers = 100;

constexpr size_t kModelWordDigits = 8;

bool IsDigits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

std::string Text(std::string_view key, std::initializer_list<FormatArg> args = {})
{
    return SafeFormat(GTexService::Current().GetText(key), args);
}

// The first comma-text field after the leading "#"; nothing for a line without one.
std::optional<std::string> FirstTaggedField(std::string_view line)
{
    if (!line.starts_with('#'))
        return std::nullopt;
    const auto fields = SplitCommaText(line.substr(1));
    if (!fields)
        return std::nullopt;
    return fields->front();
}

} // namespace

CsvListFile::CsvListFile(datChCsv& rows, Frame frame) : rows_(rows), frame_(std::move(frame)) {}

int CsvListFile::Write(int kind, std::string& text)
{
    if (datChCsv::ColumnCount(kind) == 0)
        return kWrongKind;
    const std::optional<std::string> header = datChCsv::GetCsvHeader(kind);
    const std::optional<std::string> options =
        FormatTableFlagsCsv(*rows_.Record().Image(), datChCsv::TableOfKind(kind));
    if (!header || !options)
        return kNoHeader;
    std::array<char, 16> words{};
    std::snprintf(words.data(), words.size(), "#%04X%04X", static_cast<unsigned>(frame_.modelId & 0xFFFF),
                  static_cast<unsigned>(frame_.variantCode & 0xFFFF));
    text = words.data();
    text += "\n#" + frame_.title.value_or("") + "\n" + *header + "\n" + *options + "\n";
    for (int index = GetListFirst(kind); index <= GetListLast(kind); ++index)
        text += *rows_.ToCsv(kind, index) + "\n";
    return kOk;
}

// One line of the file; false at its end or for a line over the limit (`tooLong_`).
bool CsvListFile::ReadLine(std::istream& in, std::string& line)
{
    bool cut = false;
    if (!ReadBoundedLine(in, line, kLineLimit, &cut))
        return false;
    ++lineNo_;
    tooLong_ = cut;
    return !cut;
}

int CsvListFile::Fail(int code, int line, std::string what)
{
    fault_ = {line, std::move(what)};
    return code;
}

int CsvListFile::Read(int kind, std::istream& in)
{
    const int code = ReadRows(kind, in);
    if (counting_) {
        RestCounter rest(in);
        while (!rest.Step()) {
        }
        notes_.linesLeftOut = rest.Lines();
        counting_ = false;
    }
    return code;
}

int CsvListFile::ReadRows(int kind, std::istream& in)
{
    lineNo_ = 0;
    tooLong_ = false;
    counting_ = false;
    fault_ = {};
    notes_ = {};
    if (datChCsv::ColumnCount(kind) == 0)
        return kWrongKind;
    rows_.LeaveLockedEntries();
    if (const int code = ReadFrame(kind, in); code != kOk)
        return code;
    int code = ReadListRows(kind, in);
    if (code == kOk && kind == kListMembership)
        code = CheckMemberLimit();
    if (code != kOk)
        counting_ = false; // a failed file's rest is nobody's business
    return code;
}

int CsvListFile::ReadFrame(int kind, std::istream& in)
{
    std::string line;
    // A frame line missing, or over the limit, is a file that is no list of ours.
    const auto missing = [&] {
        return tooLong_ ? Fail(kFormat, lineNo_, Text("GI_Mess_ImportErr_LongLine", {static_cast<long long>(kLineLimit)}))
                        : Fail(kFormat, lineNo_ + 1, Text("GI_Mess_ImportErr_FileEnds"));
    };
    // Model words: "#" and eight decimal digits as the first field.
    if (!ReadLine(in, line))
        return missing();
    DropByteOrderMark(line); // a spreadsheet's "CSV UTF-8"
    const std::optional<std::string> words = FirstTaggedField(line);
    if (!words || words->size() != kModelWordDigits || !IsDigits(*words))
        return Fail(kFormat, lineNo_, Text("GI_Mess_ImportErr_ModelLine"));
    if (DecimalDigitsInBase16(std::string_view(*words).substr(0, 4)) != frame_.modelId)
        return Fail(kModel, lineNo_, Text("GI_Mess_ImportErr_OtherModel"));
    if (DecimalDigitsInBase16(std::string_view(*words).substr(4, 4)) != frame_.variantCode)
        return Fail(kVariant, lineNo_, Text("GI_Mess_ImportErr_OtherModel"));
    // The sheet's title.
    if (!ReadLine(in, line))
        return missing();
    const std::string title = FirstTaggedField(line).value_or("");
    if (!frame_.title)
        return Fail(kSheetTitle, lineNo_, Text("GI_Mess_ImportErr_NoList"));
    if (title != *frame_.title)
        return Fail(kSheetTitle, lineNo_, Text("GI_Mess_ImportErr_TitleLine", {*frame_.title}));
    // The header: compared over its own length, so column titles a spreadsheet added
    // after it do no harm.
    if (!ReadLine(in, line))
        return missing();
    const std::optional<std::string> header = datChCsv::GetCsvHeader(kind);
    if (!header)
        return kNoHeader;
    if (!line.starts_with(*header))
        return Fail(kFormat, lineNo_, Text("GI_Mess_ImportErr_HeaderLine"));
    // The option line.
    if (!ReadLine(in, line))
        return missing();
    if (const int code = ParseTableFlagsCsv(*rows_.Record().Image(), datChCsv::TableOfKind(kind), line))
        return Fail(code, lineNo_, Text("GI_Mess_ImportErr_OptionLine"));
    return kOk;
}

// A quoted field may hold line ends: while a row has an odd number of quotes, the next
// line continues it, joined without a line break.
int CsvListFile::ReadListRows(int kind, std::istream& in)
{
    std::string pending;
    int rowLine = 0; // where the pending row began
    std::string line;
    int taken = 0;
    while (ReadLine(in, line)) {
        if (line.empty())
            continue;
        if (pending.empty())
            rowLine = lineNo_;
        pending += line;
        if (pending.size() > kLineLimit)
            return Fail(kFormat, rowLine, Text("GI_Mess_ImportErr_LongLine", {static_cast<long long>(kLineLimit)}));
        if (CountQuotes(pending) % 2 != 0)
            continue;
        const auto fields = SplitCommaText(pending);
        if (!fields)
            return Fail(kFormat, rowLine, Text("GI_Mess_ImportErr_OpenQuote"));
        if (const int code = rows_.FromCsv(kind, *fields); code != kOk)
            return Fail(code, rowLine, rows_.LastFault());
        TakeNotes(rowLine);
        pending.clear();
        if (++taken == GetListLast(kind) + 1 + kRowsBeyondList) {
            notes_.lastLineRead = lineNo_;
            counting_ = true;
            break;
        }
    }
    if (tooLong_)
        return Fail(kFormat, lineNo_, Text("GI_Mess_ImportErr_LongLine", {static_cast<long long>(kLineLimit)}));
    if (!pending.empty())
        return Fail(kFormat, rowLine, Text("GI_Mess_ImportErr_OpenQuote"));
    // A file cut after its frame would otherwise blank the whole list, and with it every
    // reference other lists hold into it. Fewer rows than the list has are fine: rows
    // name their entries by number.
    if (taken == 0)
        return Fail(kFormat, lineNo_ + 1, Text("GI_Mess_ImportErr_NoRows"));
    return kOk;
}

void CsvListFile::TakeNotes(int rowLine)
{
    for (const datChCsv::FieldNote& note : rows_.LastNotes()) {
        if (notes_.first.size() < kNotesKept)
            notes_.first.push_back({rowLine, note.column, note.text, note.stored});
        ++notes_.count;
    }
    notes_.lockedEntries = rows_.LockedEntriesLeft();
}

// A file far longer than the list is left unread, but the person learns how much of it.
bool CsvListFile::RestCounter::Step()
{
    block_.resize(blockSize_);
    const std::streamsize read = in_.rdbuf()->sgetn(block_.data(), static_cast<std::streamsize>(block_.size()));
    if (read <= 0) {
        if (last_ != '\n')
            ++lines_;
        last_ = '\n';
        block_ = {};
        return true;
    }
    const char* end = block_.data() + read;
    for (const char* at = block_.data(); (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<size_t>(end - at))));
         ++at)
        ++lines_;
    last_ = end[-1];
    bytes_ += read;
    return false;
}

// A file may name more members than a network can have; such a network would exceed
// what the radio takes.
int CsvListFile::CheckMemberLimit()
{
    const cmcEeprom& image = *rows_.Record().Image();
    for (int network = 0; network < kNetworkCount; ++network)
        if (CountNetworkMembers(image, network) > kMaxNetworkMembers)
            return Fail(kFormat, 0, Text("GI_Mess_ImportErr_Members", {network + 1LL, kMaxNetworkMembers + 0LL}));
    return kOk;
}
