#pragma once
#include "platform/Prompter.h"
#include "platform/posix/SerialPortLister.h"

#include <vector>

class cmcGTex;
class ComPortResolver;

// The rows the COM port dialog offers under its edit: each serial device present with
// the number that reaches it (choosing the row types the number), its by-id name, which
// tells one cable from another, and why this user may not open it where that is so. A
// device no number reaches gets the exact line that would give it one under "[Ports]".
// No device gives one row saying so.
std::vector<platform::Prompter::EntryChoice> ComPortChoices(const std::vector<platform::SerialPortLister::Device>& devices,
                                                            const ComPortResolver& resolver, cmcGTex& texts);
