/*
 * Decides which blocks of a settings-sheet definition stay for the model in hand. Current gathers
 * the model's options from the capability queries. The constructor uses the settings' model type
 * with maker mode off, and SetModel or SetMakerMode may replace that before building.
 * ApplyLoopOption checks each directive against the kBlocks table: a block whose condition fails
 * skips its counted lines, and every other directive passes on to the base.
 */
#include "sheets/iuiSh_Common.h"

#include "image/ModelCapabilities.h"
#include "foundation/indEnviron.h"
#include "sheets/SheetOptions.h"

#include <algorithm>
#include <array>

namespace {

// One table entry: the directive prefix it answers to, and the test a model must pass for the
// block's lines to stay.
struct ModelBlock {
    std::string_view keyword;
    bool (*keeps)(const CommonSheetModel& m);
};

// Tested in this order, each by prefix; a kept block goes on to the later ones.
constexpr std::array kBlocks = {
    ModelBlock{"Only_Pmr", [](const CommonSheetModel& m) { return m.pmr || m.tavx; }},
    ModelBlock{"Only_Lmr", [](const CommonSheetModel& m) { return m.variant1 || m.p25 || m.ltr; }},
    ModelBlock{"Only_MDC", [](const CommonSheetModel& m) { return m.mdc; }},
    ModelBlock{"Only_TAVX", [](const CommonSheetModel& m) { return m.tavx; }},
    ModelBlock{"Only_notTAVX", [](const CommonSheetModel& m) { return !m.tavx; }},
    ModelBlock{"Only_Mob", [](const CommonSheetModel& m) { return m.mobile; }},
    ModelBlock{"Only_Handy", [](const CommonSheetModel& m) { return m.handheld; }},
    ModelBlock{"Only_Repeater", [](const CommonSheetModel& m) { return m.repeater; }},
    ModelBlock{"Only_P25", [](const CommonSheetModel& m) { return m.p25; }},
    ModelBlock{"Only_KCOOP", [](const CommonSheetModel& m) { return m.kcoop; }},
    ModelBlock{"Only_Analog", [](const CommonSheetModel& m) { return !m.p25; }},
    ModelBlock{"Only_Ltr", [](const CommonSheetModel& m) { return m.ltr; }},
    ModelBlock{"Only_Maker", [](const CommonSheetModel& m) { return m.maker; }},
    ModelBlock{"Never", [](const CommonSheetModel&) { return false; }},
    ModelBlock{"Only_ExpNoOp", [](const CommonSheetModel& m) { return m.modelType == 3; }},
    ModelBlock{"Only_Exp", [](const CommonSheetModel& m) { return m.modelType == 0; }},
    ModelBlock{"Only_Aus", [](const CommonSheetModel& m) { return m.modelType == 1; }},
};

constexpr std::string_view kExpNoOp = "Only_ExpNoOp";

// The count is what LeadingDecimal reads after the first blank: "Only_Mob 3" gives 3, and
// "Only_Mob" with no blank gives nullopt.
std::optional<int32_t> BlockCount(std::string_view directive)
{
    const size_t blank = directive.find(' ');
    return blank == std::string_view::npos ? std::nullopt : LeadingDecimal(directive.substr(blank + 1));
}

} // namespace

// Each capability query's int result becomes a bool; variant1 is set only when the model type maps
// to variant 1.
CommonSheetModel CommonSheetModel::Current(int modelType, bool maker)
{
    CommonSheetModel m;
    m.pmr = HasPmrOption() != 0;
    m.tavx = HasTavxOption() != 0;
    m.variant1 = ModelTypeToVariant(modelType) == 1;
    m.p25 = HasP25Option() != 0;
    m.ltr = HasLtrOption() != 0;
    m.mdc = HasMdcOption() != 0;
    m.mobile = IsMobileModel() != 0;
    m.handheld = IsHandheldModel() != 0;
    m.repeater = IsRepeaterModel() != 0;
    m.kcoop = HasKcoopOption() != 0;
    m.maker = maker;
    m.modelType = modelType;
    return m;
}

iuiSh_Common::iuiSh_Common(const SheetContext& context, cmcGTex& table, std::string key, const cmcCellCapsule* opener,
                           int32_t initialLabel, int32_t initialIndex)
    : cuiSheet(context, table, std::move(key), opener, initialLabel, initialIndex),
      model_(CommonSheetModel::Current(context.settings.ModelType, false))
{
}

bool iuiSh_Common::KeepsLines(std::string_view directive, const CommonSheetModel& model)
{
    // "Only_ExpNoOp" also begins with "Only_Exp"; it answers to its own keyword alone.
    const bool expNoOp = directive.starts_with(kExpNoOp);
    // Every entry whose keyword begins the directive is tested, and any failing one drops the
    // block. For example, "Only_Analog 2" on a P25 model returns false. For "Only_ExpNoOp 4" both
    // the "Only_Exp" and "Only_ExpNoOp" entries match as prefixes, but the first is skipped, so
    // only modelType 3 decides.
    for (const ModelBlock& block : kBlocks) {
        if (!directive.starts_with(block.keyword) || (expNoOp && block.keyword != kExpNoOp))
            continue;
        if (!block.keeps(model))
            return false;
    }
    // Also reached by a directive that matches no entry, so anything that is not a block keeps its
    // lines.
    return true;
}

// A block without a count is no block: it drops nothing, here or in the base.
void iuiSh_Common::ApplyLoopOption(std::string_view directive)
{
    const std::optional<int32_t> count = BlockCount(directive);
    const bool isBlock =
        std::ranges::any_of(kBlocks, [&](const ModelBlock& b) { return directive.starts_with(b.keyword); });
    // A model block without a count stops here, so it reaches neither the base nor the count
    // dereference below.
    if (isBlock && !count)
        return;
    // KeepsLines can be false only for a block, and a block reaching here has a count, so *count
    // is always set when it is read.
    if (!KeepsLines(directive, model_)) {
        RowTable().SkipLines(*count);
        return;
    }
    cuiSheet::ApplyLoopOption(directive);
}
