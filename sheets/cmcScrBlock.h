#pragma once
#include <string>
#include <string_view>
#include <vector>

// A sheet parameter read as a keyword and comma-separated arguments: "Bank 0",
// "R 9,3", "M P,5". The keyword runs up to the first blank; everything after it is
// split at each ',' and every part trimmed. Blanks and tabs count alike, and the whole
// text is trimmed first, so " Bank 0" still names the keyword "Bank".
class cmcScrBlock {
public:
    explicit cmcScrBlock(std::string_view text);

    const std::string& Keyword() const { return keyword_; }
    // Argument i, or the empty text when there is no such argument.
    const std::string& Arg(int i) const;
    int ArgCount() const { return static_cast<int>(args_.size()); }
    // Keeps the first n arguments (n >= 0), adding empty ones when it grows.
    void Resize(int n);

private:
    std::string keyword_;
    std::vector<std::string> args_;
};
