#pragma once

// The ten list sheets of the tree, with the list each shows and the label of an entry's
// first column: the window tests that go through every list take them from here.

#include "foundation/CellIds.h"
#include "image/ListLayout.h"

#include <cstdint>

namespace testing_support {

struct ListSheet {
    const char* reference;
    int kind;
    int32_t label;
};

inline constexpr ListSheet kListSheets[] = {
    {"[St_Channels]GI_Sheet_ChannelList", kListChannel, CL_ChL_Name},
    {"[St_Channels]GI_Sheet_NetworkList", kListNetwork, CL_NetL_Name},
    {"[St_Channels]GI_Sheet_AddressList", kListAddress, CL_AddrL_Name},
    {"[St_Channels]GI_Sheet_MessageList", kListMessage, CL_MsgL_Msg},
    {"[St_Channels]GI_Sheet_PhoneLinkList", kListPhoneLink, CL_PhoneLinkL_Name},
    {"[St_Channels]GI_Sheet_ProfileList", kListProfile, CL_ProfileL_Name},
    {"[St_Channels]GI_Sheet_AleNetId", kListAleNetId, CL_Ale_NetId_Id},
    {"[St_Channels]GI_Sheet_AleSelfId", kListAleSelfId, CL_Ale_SelfId_Id},
    {"[St_Channels]GI_Sheet_AleCallId", kListAleCallId, CL_Ale_CallId_Id},
    {"[St_Channels]GI_Sheet_AleMessage", kListAleMessage, CL_Ale_Msg_Msg},
};

} // namespace testing_support
