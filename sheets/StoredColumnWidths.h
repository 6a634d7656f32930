#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class cmcGTex;
class indEnviron;

// The column widths a user gave a sheet, kept in the settings under
// "Display/<name>/colwidth" with the column numbers as value names. Only the sheets
// that "GI_CellWidthRegList" of the main texts names ("key:name" lines) keep widths.
//
// A column left at the width the sheet fitted to its texts is stored as kAtFit, not as
// that width: the sheet fits it again each time it is built, to the texts of the
// language, font size and canvas of that build, on screen and on paper alike.
class StoredColumnWidths {
public:
    // The widths a column may take: narrower hides the column beyond reach, wider than
    // kMaxWidth pushes the rest of the sheet out of the window, unless the column's own
    // texts need more.
    static constexpr int kMinWidth = 10;
    static constexpr int kMaxWidth = 650;
    static constexpr int kAtFit = 0;

    StoredColumnWidths(indEnviron& settings, std::string name);

    // The stored width within kMinWidth and the larger of kMaxWidth and `fitted` (the
    // width the sheet fitted the column to); nullopt when none is stored, the column is
    // stored at its fit, or the stored value is below 1 (damaged or hand-edited: the
    // fitted width stays).
    std::optional<int> Read(int col, int fitted) const;
    // Stores `width`, or kAtFit when it is `fitted`.
    void Write(int col, int width, int fitted);
    // The language whose headings and values the widths were fitted to; nullopt for
    // widths stored before it was kept, which count as the current language's.
    std::optional<int> Language() const;
    void SetLanguage(int language);

    // The name the sheet of `key` stores its widths under; nullopt when it is not listed.
    static std::optional<std::string> RegName(cmcGTex& mainTexts, std::string_view key);
    // Every listed name, in the list's order.
    static std::vector<std::string> RegNames(cmcGTex& mainTexts);
    // Deletes the stored widths of every listed sheet.
    static void ResetAll(indEnviron& settings, cmcGTex& mainTexts);

private:
    std::string Path() const;

    indEnviron& settings_;
    std::string name_;
};
