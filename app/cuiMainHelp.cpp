// The controller's help and About commands; the window shows them.
#include "app/HelpContextTable.h"
#include "app/cuiMain.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcGTex.h"
#include "foundation/cmcHelpGTex.h"
#include "foundation/indEnviron.h"

std::filesystem::path cuiMain::HelpPath(const std::string& helpFile) const { return context_.dataDir / helpFile; }

// The file name is read at each command, so after a language change the next command
// opens that language's help.
void cuiMain::ShowHelpContents(const std::string& helpFile) { view_->ShowHelpContents(HelpPath(helpFile).string()); }

// The pop-up goes by the mouse pointer, not by the cell's rectangle: the person's eyes
// are where they just clicked the menu item.
void cuiMain::ShowHelpPopup(const std::string& helpFile, int contextId, const std::optional<CellRect>&)
{
    HelpContextTable table(HelpGTexService::Current());
    view_->ShowHelpPopup(HelpPath(helpFile).string(), table.TopicOfContext(contextId));
}

void cuiMain::ShowAbout()
{
    cmcGTex& texts = context_.texts;
    view_->ShowAbout(texts.GetLine("GI_App_About_Caption", 0),
                     SafeFormat(GetGtexMessage(texts, "GI_App_About_Label_Reg"), {context_.settings.Revision}),
                     texts.GetLine("GI_App_About_Button", 0));
}
