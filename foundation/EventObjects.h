#pragma once
#include "foundation/EventIds.h"
#include "foundation/cmcEvMan.h"

#include <string_view>

// The events whose argument is an object. A sender hands the object, a listener asks
// about it, and neither turns a pointer into an integer and back: the address only
// names the object and is never followed.

// EV_ObjectClosing: `object` (a sheet's grid token, a window) is about to go.
inline void SendObjectClosing(cmcEvMan& bus, const void* object)
{
    bus.Send(EV_ObjectClosing, 0, reinterpret_cast<intptr_t>(object));
}

// Whether the event says that `object` is closing.
inline bool IsObjectClosing(const cmcEvent& event, const void* object)
{
    return event.Id == EV_ObjectClosing && event.P2 == reinterpret_cast<intptr_t>(object);
}

// The object an EV_ObjectClosing names.
inline const void* ClosingObject(const cmcEvent& event) { return reinterpret_cast<const void*>(event.P2); }

// EV_RebuildSubmenu: the item with cell label `label` gets the submenu of the menu key
// `key`; `sourceMenu` is the pop-up menu whose items it mirrors, or null for its own.
inline void SendRebuildSubmenu(cmcEvMan& bus, const void* sourceMenu, int32_t label, std::string_view key)
{
    bus.SendWithText(EV_RebuildSubmenu, reinterpret_cast<intptr_t>(sourceMenu), label, key);
}

inline void PostRebuildSubmenu(cmcEvMan& bus, const void* sourceMenu, int32_t label, std::string_view key)
{
    bus.PostWithText(EV_RebuildSubmenu, reinterpret_cast<intptr_t>(sourceMenu), label, key);
}

// The menu an EV_RebuildSubmenu mirrors, or null.
inline const void* SubmenuSource(const cmcEvent& event) { return reinterpret_cast<const void*>(event.P1); }
