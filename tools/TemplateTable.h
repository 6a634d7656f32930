#pragma once
#include <istream>
#include <string>
#include <string_view>
#include <vector>

class cmcEeprom;

// A memory image described field by field: the readable source of the template
// images (the format is explained at the top of template_image.txt).
class TemplateTable {
public:
    // Reads the whole table; on a fault answers false with the line and the reason in `error`.
    bool Parse(std::istream& in, std::string& error);

    const std::vector<int>& ModelTypes() const { return modelTypes_; }
    const std::string& Comment() const { return comment_; }

    // The image of one model type: every field in table order, later ones on top.
    void Build(int modelType, cmcEeprom& image) const;

private:
    // A pattern item is a byte value, or this mark for the model type.
    static constexpr int kModelTypeItem = -1;

    struct Field {
        int first;
        int last;
        std::vector<int> pattern;
    };

    bool ParseLine(std::string_view line, std::string& error);
    bool ParseModels(const std::vector<std::string>& tokens, std::string& error);
    bool ParseComment(const std::vector<std::string>& tokens, std::string& error);
    bool ParseField(const std::vector<std::string>& tokens, std::string& error);
    static bool AppendPatternItems(std::string_view word, std::vector<int>& pattern);

    std::vector<int> modelTypes_;
    std::string comment_;
    std::vector<Field> fields_;
};
