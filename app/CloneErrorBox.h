#pragma once
#include "clone/CloneErrorText.h"

#include <string>

struct dst_CDrv_Result;

// The clone error box for a clone request's code: the shipped text for the code
// (FormatCloneError), naming the line tried ("COM3 (/dev/ttyUSB2)", "address:port") and
// giving only the advice that fits its kind, with `detail` (the line's own reason for
// code 2) on a line of its own under it; titled with the program's name, with the stop icon and an Ok button. Shown
// through the prompter; codes that show no box (0, and 20: the password dialog comes back
// instead) show nothing.
//
// The clone manager returns these in its result (error, device, detail); the windows call
// this from the manager's callback, and for the codes they set themselves.
void ShowCloneError(int code, const TriedLine& line, const std::string& detail = {});

// The box for a request's result, as above, naming its cause where it has one. A write that failed after data frames went out
// adds the line "GI_Mess_CloneWrite_Incomplete": whatever the code, the radio may now hold
// a memory part old and part new, and a person must not take the failure for a harmless one.
void ShowCloneError(const dst_CDrv_Result& result);
