/*
 * Parses one cell's markup into a cmcCellObj. Text outside braces becomes the cell's text; text
 * inside braces is a format of single-byte flag characters and parenthesised commands that set
 * placement, flags, colour, font, address, image index, pop-up menu and channel variables. Lengths
 * come from CharLengthAt, so a byte of a double-byte character is never taken for syntax. Named
 * models expand into more format, bounded by their depth and by a count of uses. With a problems
 * list, each problem is recorded and parsing goes on, and a fatal fault becomes one report;
 * without one, problems are dropped and Fatal takes its usual course.
 */
#include "cells/CellMarkupParser.h"

#include "cells/CellVocabulary.h"
#include "foundation/CodePage.h"
#include "foundation/Fatal.h"
#include "foundation/StringUtils.h"
#include "foundation/cmcGTex.h"
#include "platform/FatalSink.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <stdexcept>

namespace {

constexpr auto npos = std::string_view::npos;

// A fault of the strict parse that would have ended the program.
struct MarkupFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Turns the fatal errors of a strict parse into reports for the scope's life.
class ReportingFatalSink final : public platform::FatalSink {
public:
    ReportingFatalSink() = default;
    ReportingFatalSink(const ReportingFatalSink&) = delete;
    ReportingFatalSink& operator=(const ReportingFatalSink&) = delete;
    // Throwing unwinds out of Fatal, so a strict parse stops at the first fatal fault and reports
    // it instead of ending the program.
    void OnFatal(const std::string& text, const std::string& /*caption*/) override { throw MarkupFault(text); }

private:
    // The member installs this sink for as long as the object lives, so it covers exactly the
    // parse in ParseCell.
    FatalSinkService::Scoped installed_{*this};
};

bool IsSingleByte(std::string_view text, size_t pos, char c)
{
    // Checking the length too stops the trailing byte of a double-byte character from matching
    // `c`.
    return text[pos] == c && CharLengthAt(text, pos) == 1;
}

// The first single-byte character of `any` at or after `pos`, stepping over
// double-byte characters and, when `escapes`, over a byte escaped by a backslash.
size_t FindSyntax(std::string_view text, std::string_view any, size_t pos = 0, bool escapes = false)
{
    while (pos < text.size()) {
        const size_t length = CharLengthAt(text, pos);
        if (length == 1 && any.find(text[pos]) != npos)
            return pos;
        // With escapes, a backslash and the whole character after it are stepped over, so an
        // escaped "|" never ends a cell.
        if (escapes && length == 1 && text[pos] == '\\' && pos + 1 < text.size())
            pos += 1 + CharLengthAt(text, pos + 1);
        else
            pos += length;
    }
    return npos;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Drops each single-byte backslash and keeps the byte after it.
std::string Unescape(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (IsSingleByte(text, i, '\\'))
            ++i;
        if (i == text.size())
            break;
        const size_t length = CharLengthAt(text, i);
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

// The position of the first ".", and whether a single-byte backslash stands before it.
std::pair<size_t, bool> FirstDot(std::string_view text)
{
    bool afterBackslash = false;
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLengthAt(text, i);
        if (length == 1 && text[i] == '.')
            return {i, afterBackslash};
        // Only the character just before the dot counts; for example, a\.b gives {2, true}.
        afterBackslash = length == 1 && text[i] == '\\';
        i += length;
    }
    return {npos, false};
}

void SetBit(uint8_t& byte, uint8_t bit, bool on) { byte = on ? byte | bit : byte & ~bit; }

// Sets the bits under `mask` to `value`, counted from the mask's lowest bit.
void SetField(uint8_t& byte, uint8_t mask, int value)
{
    // For example, mask 0x0C and value 2: 2 shifted left by 2 gives 0x08, and the other mask bit
    // is cleared. A value too wide for the mask is cut to it.
    byte = static_cast<uint8_t>((byte & ~mask) | ((value << std::countr_zero(mask)) & mask));
}

} // namespace

CellMarkupParser::CellMarkupParser(cmcCellObj& cell, ChannelVariables* chVars, CellMarkupProblems* problems,
                                   cmcGTex* models)
    : cell_(cell), chVars_(chVars), problems_(problems), models_(models)
{
}

size_t CellMarkupParser::FindCellEnd(std::string_view source)
{
    // Clamping npos to the size makes a cell with no unescaped "|" run to the end of the source.
    return std::min(FindSyntax(source, "|", 0, true), source.size());
}

void CellMarkupParser::ParseCell(std::string_view cellText)
{
    if (!problems_) {
        ParseParts(cellText);
        return;
    }
    // Fields set before a fault stay set on the cell; the rest of the cell is not parsed.
    ReportingFatalSink sink;
    try {
        ParseParts(cellText);
    } catch (const MarkupFault& fault) {
        Report(fault.what());
    }
}

void CellMarkupParser::ParseParts(std::string_view cellText)
{
    std::string format;
    std::string text;
    bool inFormat = false;
    // Format pieces from several brace pairs are joined; for example, {<}ab{B} gives the format <B
    // and the text ab.
    for (size_t i = 0; i < cellText.size();) {
        const size_t length = CharLengthAt(cellText, i);
        const char c = cellText[i];
        if (length == 1 && (c == '{' || c == '}')) {
            // A '{' inside a format or a '}' outside one is reported, but the brace still switches
            // the mode.
            if (inFormat == (c == '{'))
                Report(std::string("unbalanced '") + c + "'");
            inFormat = c == '{';
        } else {
            (inFormat ? format : text).append(cellText.substr(i, length));
        }
        i += length;
    }
    if (inFormat)
        Report("unclosed '{'");
    // The whole format runs before the text, so number escapes in the text see the channel
    // variables that format commands changed.
    ParseFormat(format, 0);
    ParseText(text);
}

void CellMarkupParser::ParseFormat(std::string_view format, int depth)
{
    // "!" negates the next byte processed after it: the counter it sets is lowered
    // once for the "!" itself and once for that byte (a command's "(" counts).
    int negation = 0;
    for (size_t i = 0; i < format.size();) {
        if (CharLengthAt(format, i) == 2) {
            Report("double-byte character in a format");
            i += 2;
            continue;
        }
        const char c = format[i];
        if (c == '\\') {
            i += i + 1 < format.size() ? 1 + CharLengthAt(format, i + 1) : 1;
            continue;
        }
        // The flag is read before this byte lowers the counter. After "!" the counter is 1, so the
        // next byte is negated, and then it is 0; "!W" clears W where "W" sets it.
        const bool negated = negation > 0;
        size_t next = i + 1;
        if (c == '(')
            next = ParseCommandAt(format, i, depth);
        else if (c == '!')
            negation = 2;
        else
            ApplyFormatCharacter(c, negated);
        if (negation > 0)
            --negation;
        i = next;
    }
}

void CellMarkupParser::ApplyFormatCharacter(char c, bool negated)
{
    switch (c) {
    // The horizontal field takes 0 left, 1 centre and 2 right, as CellAlignment does; '~', '-' and
    // '_' fill the vertical field the same way.
    case '<': SetField(cell_.FirstFlags, kCellHorzMask, 0); break;
    case '^': SetField(cell_.FirstFlags, kCellHorzMask, 1); break;
    case '>': SetField(cell_.FirstFlags, kCellHorzMask, 2); break;
    case '~': SetField(cell_.FirstFlags, kCellVertMask, 0); break;
    case '-': SetField(cell_.FirstFlags, kCellVertMask, 1); break;
    case '_': SetField(cell_.FirstFlags, kCellVertMask, 2); break;
    case 'W': SetBit(cell_.FirstFlags, kCellFlagW, !negated); break;
    case 'H': SetBit(cell_.FirstFlags, kCellFlagH, !negated); break;
    case '+': SetBit(cell_.FirstFlags, kCellFlagPlus, !negated); break;
    case 'B': SetBit(cell_.FirstFlags, kCellFlagB, !negated); break;
    case 'S': SetBit(cell_.SecondFlags, kCellFlagS, !negated); break;
    case 'T': SetBit(cell_.SecondFlags, kCellFlagT, !negated); break;
    // X and Q share one field, so the later one wins; a negated X or Q clears the field whatever
    // it held.
    case 'X': SetField(cell_.SecondFlags, kCellXQMask, negated ? 0 : 1); break;
    case 'Q': SetField(cell_.SecondFlags, kCellXQMask, negated ? 0 : 2); break;
    case ' ':
    case '\t': break;
    default: Report(std::string("unknown format character '") + c + "'");
    }
}

size_t CellMarkupParser::ParseCommandAt(std::string_view format, size_t pos, int depth)
{
    // This search honours escapes, so an escaped ")" does not end the command; an unclosed "("
    // uses up the rest of the format.
    const size_t close = FindSyntax(format, ")", pos + 1, true);
    if (close == npos) {
        Report("unclosed '(' in '" + std::string(format) + "'");
        return format.size();
    }
    ParseCommand(format.substr(pos + 1, close - pos - 1), depth);
    return close + 1;
}

void CellMarkupParser::ParseCommand(std::string_view command, int depth)
{
    const auto valueAfterEquals = [&]() -> std::optional<std::string_view> {
        const size_t equals = command.find('=');
        if (equals != npos)
            return command.substr(equals + 1);
        Report("'(" + std::string(command) + ")' has no '='");
        return std::nullopt;
    };
    // Prefixes are tried in this order and the first match takes the command; commands of the
    // Name=value kind are skipped after reporting a missing '='.
    if (command.starts_with('$')) {
        ParseModel(command.substr(1), depth);
    } else if (command.starts_with("Color")) {
        if (const auto value = valueAfterEquals())
            ParseColor(*value);
    } else if (command.starts_with("Font")) {
        if (const auto value = valueAfterEquals())
            ParseFont(*value);
    } else if (command.starts_with('%')) {
        ParseAddress(command.substr(1));
    } else if (command.starts_with('@')) {
        ParseChannelCommand(command);
    } else if (command.starts_with("ImageIndex")) {
        if (const auto value = valueAfterEquals())
            cell_.ImageIndex = Decimal(*value, "image index");
    } else if (command.starts_with("PopupMenu")) {
        if (const auto value = valueAfterEquals())
            cell_.PopupMenu = *value;
    } else if (command.starts_with("Flag")) {
        ParseFlag(command);
    } else {
        Report("unknown command '(" + std::string(command) + ")'");
    }
}

// A model may use another several times, so the uses can grow with the power of the
// depth: the count of uses bounds a cell's work where the depth alone does not.
void CellMarkupParser::ParseModel(std::string_view name, int depth)
{
    const std::string key = "CellModel_" + std::string(name);
    // The depth grows with each nested model, so a model that names itself reaches kMaxModelDepth
    // and is fatal.
    if (depth >= kMaxModelDepth)
        Fatal("CellModel recursion.\n'" + key + "'");
    // modelUses_ is never reset here, so it bounds every expansion made through this parser.
    if (++modelUses_ > kMaxModelUses)
        Fatal("Too many cell models.\n'" + key + "'");
    // An injected text table takes precedence over the current GTex service. The model's text is
    // parsed as format, so it may hold further models.
    const std::string model = (models_ ? *models_ : GTexService::Current()).GetLine(key, 0);
    ParseFormat(model, depth + 1);
}

void CellMarkupParser::ParseColor(std::string_view name)
{
    uint32_t colour = 0;
    // A zero answer from LookupColorName is success; on an unknown name the cell keeps its colour.
    if (LookupColorName(name, colour) == 0)
        cell_.Color = colour;
    else
        Report("unknown colour '" + std::string(name) + "'");
}

void CellMarkupParser::ParseFont(std::string_view description)
{
    // The cell's first Font command starts from its parent's font, or from a default spec when
    // there is none; later Font commands refine the cell's own copy.
    if (!cell_.Font) {
        const cmcCellObj* parent = cell_.Parent;
        cell_.Font = parent && parent->Font ? *parent->Font : FontSpec{};
    }
    ParseFontSpec(description, *cell_.Font);
}

void CellMarkupParser::ParseChannelCommand(std::string_view command)
{
    // Resolving the variable first makes anything but a leading "@chN" fatal; its four characters
    // are then skipped.
    int32_t& variable = ChannelVariable(command);
    const std::string_view rest = SkipBlanks(command.substr(4));
    // The count wraps through unsigned arithmetic: 2147483647 becomes -2147483648.
    if (rest.starts_with("++"))
        variable = static_cast<int32_t>(static_cast<uint32_t>(variable) + 1u);
    else if (rest.starts_with('='))
        variable = Decimal(rest.substr(1), "channel variable");
    else
        Report("'(" + std::string(command) + ")' neither counts nor sets its variable");
}

void CellMarkupParser::ParseFlag(std::string_view command)
{
    // Accepts only FlagN=0 or FlagN=1, with one digit N below kCellFlagCount; anything after the
    // seventh character is ignored.
    const bool valid = command.size() >= 7 && command[4] >= '0' && command[4] < '0' + kCellFlagCount &&
                       command[5] == '=' && (command[6] == '0' || command[6] == '1');
    if (valid)
        cell_.SetFlag(command[4] - '0', command[6] == '1');
    else
        Report("bad flag command '(" + std::string(command) + ")'");
}

void CellMarkupParser::ParseText(std::string_view text)
{
    // Edge bytes up to the space, control characters included, are trimmed before escapes are
    // read, so the \_ escape is the way to keep a blank at either edge.
    const auto first = std::ranges::find_if_not(text, IsBlankOrControl);
    const auto last = std::find_if_not(text.rbegin(), std::make_reverse_iterator(first), IsBlankOrControl).base();
    text = std::string_view(first, last);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t length = CharLengthAt(text, i);
        // Only a single-byte backslash starts an escape; double-byte characters and other bytes
        // are copied as they are.
        if (length == 2 || text[i] != '\\') {
            out.append(text.substr(i, length));
            i += length;
            continue;
        }
        if (i + 1 == text.size())
            break; // a backslash at the very end gives nothing
        switch (text[i + 1]) {
        case 'n':
        case 'N': out += '\n'; i += 2; break;
        case '_': out += ' '; i += 2; break;
        // The expression's result is appended, and reading resumes after its ')'.
        case '(': i = AppendNumberAt(text, i + 1, out); break;
        default: {
            // Any other escaped character, single- or double-byte, is copied without its
            // backslash; a doubled backslash gives one.
            const size_t escaped = CharLengthAt(text, i + 1);
            out.append(text.substr(i + 1, escaped));
            i += 1 + escaped;
        }
        }
    }
    cell_.text_ = std::move(out); // the inherited text never survives a parse
}

size_t CellMarkupParser::AppendNumberAt(std::string_view text, size_t open, std::string& out)
{
    // Unlike a command's ')', this search ignores escapes; an unclosed expression runs to the end
    // of the text.
    const size_t close = FindSyntax(text, ")", open + 1);
    if (close == npos)
        Report("unclosed '\\(' in '" + std::string(text) + "'");
    const std::string_view expression = text.substr(open + 1, close == npos ? npos : close - open - 1);
    if (expression.empty())
        Fatal("Illegal Ch No.");
    // The 64-bit sum cannot overflow when a 32-bit offset is added to the variable.
    int64_t value = ChannelVariable(expression);
    std::string tail(expression.substr(4));
    // Blanks are removed before the offset is read; for example, "@ch2 + 5" with @ch2 at 10 gives
    // 15.
    RemoveBlanks(tail);
    if (tail.starts_with('+'))
        value += Decimal(std::string_view(tail).substr(1), "number offset");
    else if (!tail.empty())
        Report("'\\(" + std::string(expression) + ")' may only add '+k'");
    // Only the first six characters are kept: 1234567 shows as 123456, and -12345 keeps its sign
    // within the six.
    out += std::to_string(value).substr(0, 6);
    return close == npos ? text.size() : close + 1;
}

void CellMarkupParser::ParseAddress(std::string_view address)
{
    std::string_view rest = address;
    // A category is taken only when the first dot is not escaped; otherwise the whole address is
    // the label part.
    if (const auto [dot, escaped] = FirstDot(address); dot != npos && !escaped) {
        cell_.Category = CategoryNumber(address.substr(0, dot));
        rest = address.substr(dot + 1);
    }
    // For example, A.B[3]:p takes the category from A, the label from B, index 3 and parameter p.
    size_t end = FindSyntax(rest, "[:");
    cell_.Label = CellLabelNumber(rest.substr(0, end));
    if (end == npos)
        return;
    if (rest[end] == '[') {
        const size_t close = FindSyntax(rest, "]", end + 1);
        ParseIndex(rest.substr(end + 1, close == npos ? npos : close - end - 1));
        if (close == npos) {
            Report("missing ']' in '%" + std::string(address) + "'");
            return;
        }
        rest = rest.substr(close + 1);
        // Setting end to 0 makes the parameter start after the ':' that now stands at rest[0].
        end = 0;
        if (rest.empty())
            return;
        if (rest[0] != ':') {
            Report("unexpected '" + std::string(rest) + "' after the index");
            return;
        }
    }
    cell_.Param = Unescape(rest.substr(end + 1));
}

void CellMarkupParser::ParseIndex(std::string_view index)
{
    // A plain index is decimal; "@chN" takes the variable's value at parse time.
    if (!index.starts_with('@')) {
        cell_.Index = Decimal(index, "index");
        return;
    }
    cell_.Index = ChannelVariable(index);
    if (index.size() > 4)
        Report("unexpected '" + std::string(index.substr(4)) + "' after the index variable");
}

int32_t& CellMarkupParser::ChannelVariable(std::string_view text)
{
    // Accepts "@ch" and one digit not followed by another digit: "@ch12" is fatal, while "@ch1+2"
    // passes.
    const bool wellFormed =
        text.size() >= 4 && text.starts_with("@ch") && IsDigit(text[3]) && (text.size() == 4 || !IsDigit(text[4]));
    if (!wellFormed || !chVars_)
        Fatal("Ch No. Error");
    return (*chVars_)[text[3] - '0'];
}

int32_t CellMarkupParser::Decimal(std::string_view text, std::string_view what)
{
    // Leading blanks, one '+' and trailing blanks are allowed. " +42 " gives 42 silently, "12x"
    // gives 12 with a report, and an empty or unparsable text gives 0 with a report.
    std::string_view digits = SkipBlanks(text);
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{})
        value = 0;
    const bool whole = error == std::errc{} && std::all_of(end, digits.data() + digits.size(), IsBlank);
    if (!whole)
        Report("'" + std::string(text) + "' is not a number (" + std::string(what) + ")");
    return value;
}

void CellMarkupParser::Report(std::string problem)
{
    // Without a problems list, reports are dropped and the lenient parse goes on silently.
    if (problems_)
        problems_->push_back(std::move(problem));
}
