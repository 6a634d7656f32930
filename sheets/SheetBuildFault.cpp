/*
 * Shows the fault text under the main table's GI_Sys_AppTitle line, or under an empty title when
 * no table is found.
 */
#include "sheets/SheetBuildFault.h"

#include "foundation/Fatal.h"
#include "foundation/cmcGTex.h"

void SheetBuildFault(const std::string& text)
{
    cmcGTex* texts = GTexService::Find();
    Fatal(text, texts ? texts->GetLine("GI_Sys_AppTitle", 0) : std::string());
}
