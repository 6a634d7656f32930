#pragma once
#include "image/AddressIdCache.h"
#include "image/ListContext.h"
#include "image/UnstoredSettings.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// The model class's data, kept apart from the window and the commands: the images the
// lists work on, the address identifier cache of the current image, the model type, the
// option and row-flag bytes, the network-column map of the membership sheet and the
// steps that follow loading a document. The model class delegates to it.
class ModelData final : public ListContext {
public:
    // The images belong to the controller and outlive this object.
    ModelData(cmcEeprom& current, cmcEeprom& templateImage, cmcEvMan& bus);

    cmcEeprom& CurrentImage() override { return current_; }
    cmcEeprom& TemplateImage() override { return template_; }
    AddressIdCache& AddressIds() override { return addressIds_; }
    uint8_t GetRowFlag(const cmcEeprom& image, int table, int row) override;
    void SetRowFlag(cmcEeprom& image, int table, int row, uint8_t value) override;
    int ModelType() const override { return modelType_; }
    cmcEvMan& Bus() override { return bus_; }

    void SetModelType(int modelType) { modelType_ = modelType; }

    // Option and row-flag bytes of the current image.
    uint8_t GetTableFlag(int table, int index);
    void SetTableFlag(int table, int index, uint8_t value);
    uint8_t GetOwnTableFlag(int table);
    void SetOwnTableFlag(int table, uint8_t value);
    uint8_t GetOwnRowFlag(int table, int row);
    void SetOwnRowFlag(int table, int row, uint8_t value);

    // The second option byte when the third is set, else the first.
    uint8_t GetActiveOptionByte() const;

    // After a document was loaded or read into `image` (the current image): the model
    // changes to the image's model type through `changeModel` (which brings that type's
    // template), the settings the image never stored take the template's bytes
    // (UnstoredSettings.h) and the image is prepared (mode 0). Nothing is announced: the
    // caller builds the new document's tree and fits it, so the tree being replaced is
    // left alone.
    void AfterLoad(cmcEeprom& image, const std::function<void(int modelType)>& changeModel);
    // The fields AfterLoad brings to their defaults: the program's own, unless a test
    // names others.
    void SetUnstoredFields(std::span<const UnstoredField> fields) { unstored_ = fields; }
    // Mode 0 rebuilds the address identifier cache from the image; mode 1 (before a save
    // or a write) marks the save marks 0xFF. Every mode copies the map revision
    // and the maker text from the template image.
    void PrepareSettings(cmcEeprom& image, int mode);

    std::array<uint8_t, 3> OptionBytes{};
    // Set while the sheets of a print job are built for paper; the printer clears it
    // when the job ends or stops.
    bool PrintFlag = false;
    // Where a print job stands among the sites it prints: a site sheet built for paper
    // takes the position counted from the first non-zero of the two bases, unless the
    // fixed-parameter flag says the sheets keep the site their parameter names. The
    // print-job builders clear the position after adding their sheets.
    int32_t PrintPosition = 0;
    std::array<int32_t, 2> PrintBases{};
    bool FixedParamFlag = false;
    // The site a site sheet built now takes from the print job; none outside a job, with
    // fixed parameters, when both bases are 0 or when the position lies before the base.
    std::optional<int32_t> PrintSite() const;

    // The multiple table an "M P,<table>" sheet chose. It stays chosen across sheets
    // until a multiple-table sheet without a choice clears it.
    bool MultipleTableOverride = false;
    int32_t OverrideTable = 0;
    // The multiple table in use when none is chosen (this model has no other).
    int32_t MultipleTableNumber = 0;
    int32_t ActiveMultipleTable() const { return MultipleTableOverride ? OverrideTable : MultipleTableNumber; }
    // Column c of the membership sheet shows network NetworkColumnMap[c].
    std::array<uint8_t, 10> NetworkColumnMap{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

private:
    cmcEeprom& current_;
    cmcEeprom& template_;
    cmcEvMan& bus_;
    AddressIdCache addressIds_;
    int modelType_ = 0;
    std::span<const UnstoredField> unstored_ = UnstoredSettings();
};
