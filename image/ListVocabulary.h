#pragma once

// The category and label numbers the list records and the model's data need.
// The cell vocabulary (the full category and label tables) supersedes this header
// once it exists; the names and numbers are the vocabulary's own.

// Categories whose option and row-flag bytes belong to the lists and settings.
inline constexpr int CT_ChannelList = 35;
inline constexpr int CT_AddressList = 36;
inline constexpr int CT_NetworkList = 37;
inline constexpr int CT_MessageList = 38;
inline constexpr int CT_PhoneLinkList = 39;
inline constexpr int CT_ProfileList = 40;
inline constexpr int CT_AleNetId = 41;
inline constexpr int CT_AleSelfIndId = 42;
inline constexpr int CT_AleCallIndId = 43;
inline constexpr int CT_AleMessage = 44;
inline constexpr int CT_NetworkChannels = 45;
inline constexpr int CT_Setmode = 46;
inline constexpr int CT_Set_Ale = 47;
inline constexpr int CT_Set_Time = 71;

// The network list's exclusive-switch column.
inline constexpr int CL_NetL_Priority = 148;
