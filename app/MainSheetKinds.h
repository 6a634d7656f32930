#pragma once
#include "sheets/SheetFactory.h"

#include <functional>
#include <memory>
#include <string>

// The sheet kinds of the main window, by what a sheet reference names.
enum class MainSheetKind { Plain, ChBank, Common, Channels, MemoryChannels };

using MainSheetMaker = std::function<std::unique_ptr<cuiSheet>(MainSheetKind kind, const SheetContext& context,
                                                               cmcGTex& table, const std::string& key)>;

// The factory's table for the main window: "St_ChBank", "St_Common" and "St_Channels"
// by type, and the memory-channel kind by parameter; `make` builds the kind chosen.
SheetKinds MakeMainSheetKinds(MainSheetMaker make);

// The kinds as they stand: "St_Channels" builds the sheet with access icons; the others
// still build as the plain sheet, with the behaviour the plain sheet has, until their own
// class exists.
std::unique_ptr<cuiSheet> MakeMainSheet(MainSheetKind kind, const SheetContext& context, cmcGTex& table,
                                        const std::string& key);
