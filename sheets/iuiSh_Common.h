#pragma once
#include "sheets/cuiSheet.h"

#include <string>
#include <string_view>

// What the model blocks of a common sheet ask of the model.
struct CommonSheetModel {
    bool pmr = false;
    bool tavx = false;
    bool variant1 = false;
    bool p25 = false;
    bool ltr = false;
    bool mdc = false;
    bool mobile = false;
    bool handheld = false;
    bool repeater = false;
    bool kcoop = false;
    bool maker = false; // the maker mode is on
    int modelType = 0;  // the "Setup" model type

    // The model in hand, for a model type and maker mode.
    static CommonSheetModel Current(int modelType, bool maker);
};

// The settings sheet ("St_Common"): the base sheet whose definition may keep or drop
// blocks of lines by the model's options, its type and the maker mode. A block is a
// directive "Only_<condition> n" (or "Never n"): unless the condition holds, the next
// n lines are dropped. A kept block still meets the base's own directives of the same
// name, so "Only_Handy" keeps lines for a handheld model here and may still lose them
// there for a mobile one.
class iuiSh_Common : public cuiSheet {
public:
    iuiSh_Common(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener = nullptr,
                 int32_t initialLabel = 0, int32_t initialIndex = 0);

    // Before Build.
    void SetModel(const CommonSheetModel& model) { model_ = model; }
    void SetMakerMode(bool on) { model_.maker = on; }

    void ApplyLoopOption(std::string_view directive) override;

    // Whether the lines after `directive` stay for `model`: false when a model block
    // drops them, true when it keeps them or the directive is not a model block.
    static bool KeepsLines(std::string_view directive, const CommonSheetModel& model);

private:
    CommonSheetModel model_;
};
