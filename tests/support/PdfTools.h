#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Reading back the PDFs the tests print, through poppler-utils (pdfinfo, pdftotext),
// which tools/install-deps.sh installs. A missing tool fails the calling test.

// The page count pdfinfo reports; -1 when it reports none.
int PdfPageCount(const std::filesystem::path& pdf);

// The text of every page, in order.
std::vector<std::string> PdfPageTexts(const std::filesystem::path& pdf);

// One word with its box in points from the page's top-left corner.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
struct PdfPageWords {
    double width = 0, height = 0; // points
    std::vector<PdfWord> words;
};
std::vector<PdfPageWords> PdfWords(const std::filesystem::path& pdf);

} // namespace testing_support
