/*
 * Parses a line-based text table into model types, a comment and address fields, then fills an
 * image from those fields. Parse reads the table line by line, and ParseLine splits each line into
 * words and hands it to the models, comment or field parser by its first word; each parser appends
 * to the members. A field is a hex address range plus a pattern of byte values or the model-type
 * mark, repeated to fill the range. Build writes the fields in table order, so later fields
 * overwrite earlier bytes.
 */
#include "tools/TemplateTable.h"

#include "image/cmcEeprom.h"

#include <charconv>

namespace {

// The words of a line up to its comment; a quoted text is one word, quotes kept.
// Answers false for a text without its closing quote.
bool SplitWords(std::string_view line, std::vector<std::string>& words)
{
    words.clear();
    size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == ' ' || line[pos] == '\t') {
            ++pos;
            continue;
        }
        if (line[pos] == '#')
            break;
        // A quoted word ends at the next quote; any other word ends at the next blank or '#', so
        // ab#x ends at the '#'.
        size_t end = line[pos] == '"' ? line.find('"', pos + 1) : line.find_first_of(" \t#", pos);
        if (line[pos] == '"') {
            if (end == std::string_view::npos)
                return false;
            // Steps past the closing quote so it stays in the word; text right after it, as in
            // "ab"cd, starts a new word.
            ++end;
        }
        // npos from find_first_of means the word runs to the end of the line.
        end = std::min(end, line.size());
        words.emplace_back(line.substr(pos, end - pos));
        pos = end;
    }
    return true;
}

// The whole word as a number in the base, or false.
bool ToNumber(std::string_view word, int base, int& value)
{
    const char* end = word.data() + word.size();
    const auto [stop, ec] = std::from_chars(word.data(), end, value, base);
    // Checking stop == end refuses trailing characters, so "1f" fails in base 10.
    return !word.empty() && ec == std::errc() && stop == end;
}

bool IsQuoted(std::string_view word) { return word.size() >= 2 && word.front() == '"' && word.back() == '"'; }


// "first" or "first-last" in hex, inside the image.
bool ParseRange(std::string_view word, int& first, int& last)
{
    const size_t dash = word.find('-');
    // Without a dash the single address is both ends, so "1a" is the range 0x1a to 0x1a.
    const bool read = dash == std::string_view::npos
                          ? ToNumber(word, 16, first) && ToNumber(word, 16, last)
                          : ToNumber(word.substr(0, dash), 16, first) && ToNumber(word.substr(dash + 1), 16, last);
    // Example: "10-1f" covers 16 addresses; a reversed range or one reaching kImageSize is
    // refused.
    return read && first <= last && last < cmcEeprom::kImageSize;
}

} // namespace

bool TemplateTable::Parse(std::istream& in, std::string& error)
{
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment-only lines are counted too, so the number in the error matches the
        // file.
        ++number;
        if (!ParseLine(line, error)) {
            error = "line " + std::to_string(number) + ": " + error;
            return false;
        }
    }
    // A models line with no numbers also leaves this list empty and is refused here.
    if (modelTypes_.empty()) {
        error = "no models line";
        return false;
    }
    return true;
}

bool TemplateTable::ParseLine(std::string_view line, std::string& error)
{
    std::vector<std::string> words;
    if (!SplitWords(line, words)) {
        error = "a text has no closing quote";
        return false;
    }
    if (words.empty())
        return true;
    if (words[0] == "models")
        return ParseModels(words, error);
    if (words[0] == "comment")
        return ParseComment(words, error);
    return ParseField(words, error);
}

bool TemplateTable::ParseModels(const std::vector<std::string>& words, std::string& error)
{
    for (size_t i = 1; i < words.size(); ++i) {
        int type = 0;
        if (!ToNumber(words[i], 10, type) || type < 0 || type > 15) {
            error = "model type '" + words[i] + "' is not 0 to 15";
            return false;
        }
        // Further models lines append, so duplicates are kept and each one is built.
        modelTypes_.push_back(type);
    }
    return true;
}

bool TemplateTable::ParseComment(const std::vector<std::string>& words, std::string& error)
{
    if (words.size() != 2 || !IsQuoted(words[1])) {
        error = "comment takes one quoted text";
        return false;
    }
    // Strips the quotes; a later comment line replaces an earlier one.
    comment_ = words[1].substr(1, words[1].size() - 2);
    return true;
}

bool TemplateTable::ParseField(const std::vector<std::string>& words, std::string& error)
{
    Field field{};
    if (!ParseRange(words[0], field.first, field.last)) {
        error = "'" + words[0] + "' is no address range inside the image";
        return false;
    }
    for (size_t i = 1; i < words.size(); ++i) {
        if (!AppendPatternItems(words[i], field.pattern)) {
            error = "'" + words[i] + "' is no byte, repeated byte, text or type";
            return false;
        }
    }
    const int length = field.last - field.first + 1;
    // Example: range 10-1f is 16 bytes, so a 4-item pattern fits 4 times and a 3-item pattern is
    // refused.
    if (field.pattern.empty() || length % static_cast<int>(field.pattern.size()) != 0) {
        error = "the bytes do not fill " + words[0] + " (" + std::to_string(length) + " bytes) a whole number of times";
        return false;
    }
    fields_.push_back(std::move(field));
    return true;
}

void TemplateTable::Build(int modelType, cmcEeprom& image) const
{
    image.Resize(cmcEeprom::kImageSize);
    for (const Field& field : fields_) {
        const size_t size = field.pattern.size();
        for (int address = field.first; address <= field.last; ++address) {
            // The pattern restarts every size bytes: with a 2-item pattern, address first+5 uses
            // item 1.
            const int item = field.pattern[static_cast<size_t>(address - field.first) % size];
            image.SetByte(address, static_cast<uint8_t>(item == kModelTypeItem ? modelType : item));
        }
    }
}

bool TemplateTable::AppendPatternItems(std::string_view word, std::vector<int>& pattern)
{
    if (IsQuoted(word)) {
        // Characters are taken unsigned, so bytes above 127 stay positive and never equal
        // kModelTypeItem.
        for (char c : word.substr(1, word.size() - 2))
            pattern.push_back(static_cast<unsigned char>(c));
        return true;
    }
    if (word == "type") {
        pattern.push_back(kModelTypeItem);
        return true;
    }
    const size_t star = word.find('*');
    int value = 0;
    int count = 1;
    const std::string_view byte = word.substr(0, star);
    // The byte must be exactly two hex digits; the sign check refuses "-1", which from_chars reads
    // as a negative number.
    if (byte.size() != 2 || !ToNumber(byte, 16, value) || value < 0)
        return false;
    // Example: "ff*3" appends 255 three times; a count that is not decimal or is below 1 fails.
    if (star != std::string_view::npos && (!ToNumber(word.substr(star + 1), 10, count) || count < 1))
        return false;
    pattern.insert(pattern.end(), static_cast<size_t>(count), value);
    return true;
}
