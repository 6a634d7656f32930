// The communication options of the controller: the port, address and password dialogs,
// and the search for the radio's port.
#include "app/CloneErrorBox.h"
#include "app/CloneRequestSettings.h"
#include "app/ComPortChoices.h"
#include "app/CommOptionChecks.h"
#include "app/SystemReasons.h"
#include "app/cuiMain.h"
#include "clone/ComPortResolver.h"
#include "clone/cmcComm.h"
#include "foundation/EventIds.h"
#include "foundation/SafeFormat.h"
#include "foundation/cmcEvMan.h"
#include "foundation/cmcGTex.h"
#include "foundation/indEnviron.h"
#include "image/ModelIdentity.h"
#include "platform/posix/SerialPortLister.h"

#include <array>
#include <utility>

namespace {

using platform::Prompter;

// One dialog's texts and edit. Every key is written out whole, so the overlay lint, which
// reads the literals of the sources, checks each of them.
struct OptionDialog {
    const char* caption;
    const char* notice; // all its lines
    const char* buttons; // OK, then Cancel
    const char* sizeOfButtons;
    const char* refusal;
    const char* widthSample;
    int maxLength;
    bool masked;
};

enum Option { kComPort, kIpAddress, kIpPort, kClonePassword, kAccessCode };

constexpr std::array<OptionDialog, 5> kOptionDialogs{{
    {"GI_AppInd_Opt_ComSel_Caption", "GI_AppInd_Opt_ComSel_Notice", "GI_AppInd_Opt_ComSel_Buttons",
     "GI_AppInd_Opt_ComSel_SizeOfButtons", "GI_AppInd_Opt_ComSel_OutofRange", "255WWWW", 4, false},
    {"GI_AppInd_Opt_IpAddr_Caption", "GI_AppInd_Opt_IpAddr_Notice", "GI_AppInd_Opt_IpAddr_Buttons",
     "GI_AppInd_Opt_IpAddr_SizeOfButtons", "GI_AppInd_Opt_IpAddr_OutofRange", "255.255.255.255WWWW", 15, false},
    {"GI_AppInd_Opt_IpPort_Caption", "GI_AppInd_Opt_IpPort_Notice", "GI_AppInd_Opt_IpPort_Buttons",
     "GI_AppInd_Opt_IpPort_SizeOfButtons", "GI_AppInd_Opt_IpPort_OutofRange", "65535WWWW", 5, false},
    {"GI_AppInd_Opt_ClonePwd_Caption", "GI_AppInd_Opt_ClonePwd_Notice", "GI_AppInd_Opt_ClonePwd_Buttons",
     "GI_AppInd_Opt_ClonePwd_SizeOfButtons", "GI_AppInd_Opt_ClonePwd_OutofRange", "****************WWWW", 10, true},
    {"GI_AppInd_Opt_AdjReadPwd_Caption", "GI_AppInd_Opt_AdjReadPwd_Notice", "GI_AppInd_Opt_AdjReadPwd_Buttons",
     "GI_AppInd_Opt_AdjReadPwd_SizeOfButtons", "GI_AppInd_Opt_AdjReadPwd_Error", "WWWWWWWWWWWW", 8, true},
}};

// The request of dialog `option`, opening with `text`. OK closes it only when `check`
// accepts the text; otherwise the refusal shows in a box over the dialog, which stays.
Prompter::EntryRequest OptionRequest(Option option, std::string text, cmcGTex& texts, Prompter& prompter,
                                     std::function<bool(const std::string&)> check)
{
    const OptionDialog& dialog = kOptionDialogs[option];
    Prompter::EntryRequest request;
    request.title = texts.GetLine(dialog.caption, 0);
    request.notice = GetGtexMessage(texts, dialog.notice);
    request.text = std::move(text);
    request.maxLength = dialog.maxLength;
    request.masked = dialog.masked;
    request.widthSample = dialog.widthSample;
    request.okCaption = texts.GetLine(dialog.buttons, 0);
    request.cancelCaption = texts.GetLine(dialog.buttons, 1);
    request.buttonWidthSample = texts.GetLine(dialog.sizeOfButtons, 0);
    request.accept = [&texts, &prompter, refusal = dialog.refusal, check = std::move(check)](const std::string& typed) {
        if (check(typed))
            return true;
        prompter.MessageBox(texts.GetLine("GI_Sys_AppTitle", 0), GetGtexMessage(texts, refusal), Prompter::Icon::Stop,
                            Prompter::Buttons::Ok);
        return false;
    };
    return request;
}

// On Linux a number means little until it names a device: the dialog says which one as
// the number is typed, and lists the devices present to pick from.
void AddDeviceHelp(Prompter::EntryRequest& request, cmcGTex& texts)
{
    request.describe = [](const std::string& typed) {
        const auto port = ParseComPort(typed);
        return port ? PortResolverService::Current().Label(*port) : std::string();
    };
    request.choicesHeading = texts.GetLine("GI_AppInd_Opt_ComSel_Devices", 0);
    request.choices = ComPortChoices(platform::SerialPortLister().List(), PortResolverService::Current(), texts);
}

} // namespace

void cuiMain::ComPortDialog()
{
    indEnviron& settings = context_.settings;
    Prompter::EntryRequest request = OptionRequest(kComPort, std::to_string(settings.ComPort), context_.texts, prompter_,
                                                   [](const std::string& typed) { return ParseComPort(typed).has_value(); });
    AddDeviceHelp(request, context_.texts);
    const Prompter::Text typed = prompter_.Entry(request);
    if (!typed)
        return;
    settings.ComPort = ParseComPort(*typed).value();
    settings.UseNetwork = 0;
    context_.bus.Send(EV_UiStateChanged);
}

void cuiMain::IpAddressDialog()
{
    indEnviron& settings = context_.settings;
    const Prompter::Text typed =
        prompter_.Entry(OptionRequest(kIpAddress, settings.NetAddress, context_.texts, prompter_,
                                      [](const std::string& text) { return ParseDottedQuad(text).has_value(); }));
    if (!typed)
        return;
    settings.NetAddress = ParseDottedQuad(*typed).value();
    settings.UseNetwork = 1;
    context_.bus.Send(EV_UiStateChanged);
}

void cuiMain::IpPortDialog()
{
    indEnviron& settings = context_.settings;
    const Prompter::Text typed =
        prompter_.Entry(OptionRequest(kIpPort, std::to_string(settings.NetPort), context_.texts, prompter_,
                                      [](const std::string& text) { return ParseTcpPort(text).has_value(); }));
    if (!typed)
        return;
    settings.NetPort = ParseTcpPort(*typed).value();
    settings.UseNetwork = 1;
    context_.bus.Send(EV_UiStateChanged);
}

void cuiMain::ClonePasswordDialog(std::function<void(bool accepted)> done, PasswordAsk ask)
{
    // A password the radio refused must not be sent again by the next request.
    context_.settings.ClonePassword.clear();
    Prompter::EntryRequest request =
        OptionRequest(kClonePassword, "", context_.texts, prompter_,
                      [](const std::string& text) { return ClonePasswordBytes(text).has_value(); });
    // The same empty dialog again would look as if the typing had been lost.
    if (ask == PasswordAsk::AfterRefusal)
        request.notice = GetGtexMessage(context_.texts, "GI_AppInd_Opt_ClonePwd_Refused") + "\n" + request.notice;
    prompter_.EntryAsync(request, [this, done = std::move(done)](const Prompter::Text& typed) {
        if (typed) {
            context_.settings.ClonePassword = ClonePasswordBytes(*typed).value();
            context_.bus.Send(EV_UiStateChanged);
        }
        done(typed.has_value());
    });
}

bool cuiMain::AdjustReadPasswordDialog()
{
    const std::string stored = context_.settings.AdjustAccessCode;
    if (stored.empty())
        adjustPermitted_ = true; // no code guards the service read
    if (adjustPermitted_)
        return true;
    const Prompter::Text typed =
        prompter_.Entry(OptionRequest(kAccessCode, "", context_.texts, prompter_, [stored](const std::string& text) {
            return AccessCodeMatches(text, stored);
        }));
    if (!typed)
        return false;
    adjustPermitted_ = true;
    context_.bus.Post(EV_RefreshAllCells);
    context_.bus.Send(EV_UiStateChanged);
    return true;
}

void cuiMain::SearchComPort()
{
    // A running request holds its port: scanning now would only find it busy.
    if (cloneMan_.IsBusy())
        return;
    std::vector<cmcComm::PortFailure> failures;
    if (!cmcComm::ScanPorts(cloneMan_.FoundPorts(), &failures)) {
        // Nothing to search: say so, with why each port present would not open.
        std::string text = GetGtexMessage(context_.texts, "GI_Mess_PortErr_Search");
        for (const cmcComm::PortFailure& failure : failures)
            text += "\n" + failure.label + ": " + LocalReasons(failure.reason, context_.texts);
        prompter_.MessageBox(context_.texts.GetLine("GI_Sys_AppTitle", 0), text, Prompter::Icon::Stop,
                             Prompter::Buttons::Ok);
        return;
    }
    cloneMan_.SetModel(kModelId, 0);
    cloneMan_.StartSearch(CloneSettingsOf(context_.settings),
                          [this](const dst_CDrv_Result& result) { OnPortSearchDone(result); });
}

void cuiMain::OnPortSearchDone(const dst_CDrv_Result& result)
{
    if (result.error != CDERR_Ok) {
        ShowCloneError(result.error, {result.device, result.network}, result.detail);
        return;
    }
    const int port = cloneMan_.FoundPort();
    context_.settings.ComPort = port;
    context_.settings.UseNetwork = 0; // the radio was found on this serial port: use it
    context_.bus.Send(EV_UiStateChanged);
    const std::string device = PortResolverService::Current().DevicePath(port).value_or("");
    prompter_.MessageBox(context_.texts.GetLine("GI_Sys_AppTitle", 0),
                         SafeFormat(GetGtexMessage(context_.texts, "GI_Mess_PortSearch_Succeeded"), {port, device}),
                         Prompter::Icon::Information, Prompter::Buttons::Ok);
}
