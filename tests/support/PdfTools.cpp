/*
 * Reads PDFs back by running pdfinfo and pdftotext through a shell pipe and parsing their output
 * with regular expressions. Run gathers a tool's standard output and records a failed start or a
 * non-zero exit as a test failure, while still returning what it read. The public functions then
 * pick out the page count, split layout text into pages at form feeds, or walk the -bbox output's
 * page and word tags into page sizes and word boxes.
 */
#include "tests/support/PdfTools.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>

namespace testing_support {
namespace {

// The tool's standard output for `pdf`, with `tail` after the file's name; a tool
// that cannot run or fails fails the test loudly.
std::string Run(const std::string& tool, const std::string& options, const std::filesystem::path& pdf,
                const std::string& tail = "")
{
    // The path is single-quoted for the shell, and standard error is discarded, so only the tool's
    // standard output reaches the pipe; a tail of "-" makes pdftotext write there.
    const std::string command = tool + " " + options + " '" + pdf.string() + "' " + tail + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << tool;
        return {};
    }
    std::string output;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        output.append(buffer.data(), n);
    if (pclose(pipe) != 0)
        ADD_FAILURE() << tool << " failed on " << pdf << " (is poppler-utils installed? "
                      << "tools/install-deps.sh installs it)";
    return output;
}

double Attribute(const std::string& tag, const char* name)
{
    const std::regex pattern(std::string(name) + "=\"([-0-9.]+)\"");
    std::smatch match;
    // A missing attribute, or one that does not match the number pattern, reads as 0.
    return std::regex_search(tag, match, pattern) ? std::strtod(match[1].str().c_str(), nullptr) : 0;
}

} // namespace

int PdfPageCount(const std::filesystem::path& pdf)
{
    const std::string output = Run("pdfinfo", "", pdf);
    std::smatch match;
    // With no "Pages:" line, for example after a failed run that returned empty output, the count
    // is -1.
    return std::regex_search(output, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1].str()) : -1;
}

std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf)
{
    const std::string text = Run("pdftotext", "-layout", pdf, "-");
    std::vector<std::string> pages;
    size_t start = 0;
    // Each page ends with a form feed, so any text after the last one is dropped, and output with
    // no form feed gives no pages.
    for (size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1)
        pages.push_back(text.substr(start, feed - start));
    return pages;
}

std::vector<PdfPageWords> PdfWords(const std::filesystem::path& pdf)
{
    const std::string html = Run("pdftotext", "-bbox", pdf, "-");
    std::vector<PdfPageWords> pages;
    const std::regex tag("<(page|word)([^>]*)>([^<]*)");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        const std::string attributes = (*it)[2].str();
        if ((*it)[1] == "page") {
            pages.push_back({Attribute(attributes, "width"), Attribute(attributes, "height"), {}});
        } else if (!pages.empty()) {
            pages.back().words.push_back({(*it)[3].str(), Attribute(attributes, "xMin"), Attribute(attributes, "yMin"),
                                          Attribute(attributes, "xMax"), Attribute(attributes, "yMax")});
        }
    }
    return pages;
}

} // namespace testing_support
