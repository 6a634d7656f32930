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

// The sheet of a kind; a kind without a class of its own builds as the plain sheet.
// `makerMode` keeps the maker's lines of a common sheet.
std::unique_ptr<cuiSheet> MakeMainSheet(MainSheetKind kind, const SheetContext& context, cmcGTex& table,
                                        const std::string& key, bool makerMode = false);
