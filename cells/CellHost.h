#pragma once
#include "cells/cmcCellCapsule.h"
#include "platform/Installed.h"

#include <cstdint>
#include <optional>
#include <string>

class CellCaseTable;
class CellCommands;
class CellPopups;
class ModelData;
class datClipCh;
class cmcEeprom;
class datCh;

// What the cell procedure needs of the application: the model's data and the
// controller's commands. The main controller implements it; tests use a fake. The
// cell procedure and the value editors reach it as the current host.
class CellHost {
public:
    virtual ~CellHost() = default;

    // The images, the option and row-flag bytes and the event bus.
    virtual ModelData& Model() = 0;
    // The controller's channel clipboard (copy and paste of list rows).
    virtual datClipCh& ClipCh() = 0;
    // The label cases.
    virtual const CellCaseTable& Cases() = 0;
    virtual CellPopups& Popups() = 0;
    // The controller's commands that command cells carry out.
    virtual CellCommands& Commands() = 0;

    // (Re)starts the delayed warning re-check; every cell change calls it.
    virtual void ScheduleRecheck() = 0;
    // Marks the document modified when the current image differs from the last-saved
    // one (every cell change ends with it).
    virtual void RefreshModified() = 0;
    // The model's hook after list rows of the image changed.
    virtual void NotifyImageLoaded(cmcEeprom& image) = 0;
    // Runs the list row command named by the capsule's pop-up command (copy, paste,
    // move up or down, clear, delete, insert, select or deselect a block) on the rows
    // first..last of the record's list; `bank` goes with the row events.
    virtual void ChListEditCommand(cmcCellCapsule& capsule, datCh& record, int first, int last, int bank) = 0;

    // List row shifts: one blank row opened at `index` of the record's list (everything
    // below moves down, the last entry is dropped), or the row at `index` removed
    // (everything below moves up, the last row becomes blank); references follow the
    // moved entries. A record of no list kind changes nothing. `bank` names the bank.
    virtual void ChListOpenRow(datCh& record, int index, int bank) = 0;
    virtual void ChListRemoveRow(datCh& record, int index, int bank) = 0;
    // A channel's repeater column opens the repeater setting window.
    virtual void ShowRepeaterWindow(cmcCellCapsule& capsule) = 0;

    // The help context of the capsule's cell; 0 for none.
    virtual int GetHelpIds(const cmcCellCapsule& capsule) = 0;
    // Shows a context of the help file (named relative to the program's data folder)
    // in a pop-up beside the cell's rectangle.
    virtual void ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>& rect) = 0;
    // The 16-byte serial-number field of the radio information last received.
    virtual std::string SerialNumberField() = 0;

    // ---- A/D status values ----
    // The value of A/D status item `item` (0 to 16) as the last status read answered it;
    // nothing before the first read, for an item outside the table, or for one the radio
    // did not answer.
    virtual std::optional<uint16_t> AdValue(int item) = 0;
};

// Reports that no host is installed: a fatal fault.
[[noreturn]] CellHost& NoCellHost();

// The host every cell runs against; none installed is fatal.
using CellHostService = platform::Installed<CellHost, CellHost, &NoCellHost>;
