/*
 * Maps the help table's own method names onto the cmcGTex open and lookup methods.
 */
#include "foundation/cmcHelpGTex.h"

int cmcHelpGTex::SetFileName(const std::string& fileName) { return Open(fileName); }

std::string cmcHelpGTex::GetText(std::string_view key, int n) { return GetLine(key, n); }
