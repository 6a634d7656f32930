#pragma once
#include "platform/Installed.h"
#include "platform/Scheduler.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Every question and message to the user: message boxes, the entry dialog and the
// open and save file dialogs. The program's prompter shows Qt dialogs over the main
// window; tests script the answers.
//
// Two ways to ask. A user command (a menu item, a key) may wait for the answer: the
// plain calls are modal and answer when the person has. A driver callback or a bus
// delivery must never wait on a person, because a nested event loop would run more of
// the same machinery underneath it: it asks with the Async calls, returns, and goes on
// in `done`, which runs once, with the answer, after the Async call has returned.
//
// Texts are UTF-8, as the text tables hold them; file names are the file system's bytes.
class Prompter {
public:
    enum class Icon { None, Information, Exclamation, Question, Stop };
    // The buttons of a box, and the one Enter presses: the first, except in a question
    // whose OK loses data in the radio or the image, where Enter must not confirm it.
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, OkCancelDefaultCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    // A row offered under the edit: choosing it types `value` into the edit. A row
    // without a value only informs (a device no number reaches, say).
    struct EntryChoice {
        std::string text;
        std::string value;
    };

    // One line of text to type: a number, an address, a password.
    struct EntryRequest {
        std::string title;             // the dialog's caption
        std::string notice;            // the text above the edit; may span lines
        std::string text;              // the edit's text when the dialog opens
        int maxLength = 0;             // characters the edit takes; 0 for no limit
        bool masked = false;           // a password: each character shows as '*'
        std::string widthSample;       // the edit is as wide as this text
        std::string okCaption = "OK";
        std::string cancelCaption = "Cancel";
        std::string buttonWidthSample; // both buttons are as wide as this text
        // Runs with the typed text when OK is pressed. True closes the dialog with the
        // text; false keeps it open for another try: the check has told the person why,
        // through the prompter. None accepts every text.
        std::function<bool(const std::string& text)> accept;
        // A line under the edit that follows the typing: what the text means now (the
        // device a port number names, say). None shows no line.
        std::function<std::string(const std::string& text)> describe;
        // Rows to pick from, under a heading; none shows no list.
        std::string choicesHeading;
        std::vector<EntryChoice> choices;
    };

    // The open and the save dialog.
    struct FileRequest {
        std::string title;  // empty: the dialog's own caption
        std::string folder; // where it opens; empty: the user's documents folder
        std::string name;   // the proposed file name (save), without folder; may be empty
        std::string filter; // "Clone data (*.qcf);;All files (*)": the first one applies at first
        std::string suffix; // added to a typed name that has none: "qcf"
    };

    using Text = std::optional<std::string>; // nothing when the person cancelled

    Prompter() = default;
    virtual ~Prompter();
    Prompter(const Prompter&) = delete;
    Prompter& operator=(const Prompter&) = delete;

    // Shows `text` in a box titled `title`; answers the button pressed (closing the box
    // answers Cancel, or No/Ok where there is no Cancel button). A box with only Ok may
    // answer at once and stay on the screen: its answer is known, so no caller waits for it.
    virtual Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) = 0;
    virtual void MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                                 std::function<void(Answer)> done) = 0;

    // The typed text once accepted, nothing on Cancel (or the dialog closed).
    virtual Text Entry(const EntryRequest& request) = 0;
    virtual void EntryAsync(const EntryRequest& request, std::function<void(Text)> done) = 0;

    // The chosen file's full path; nothing on Cancel. The open dialog takes only a file
    // that exists; the save dialog asks before it lets the person name one that exists.
    virtual Text OpenFileDialog(const FileRequest& request) = 0;
    virtual Text SaveFileDialog(const FileRequest& request) = 0;

    // A window of the program's own that waits for a person (the About box, the radio's
    // information, the print dialog, the preview, the language dialog): whether it may
    // show. Where nobody answers, the prompter writes "title: text" as it does a box's and
    // answers false, and the window counts as closed at once. Others answer true.
    virtual bool MayShowWindow(const std::string& title, const std::string& text);

    // The answer a box gives when it is closed without a button.
    static Answer ClosedAnswer(Buttons buttons);
    // The answer of the button Enter presses.
    static Answer DefaultAnswer(Buttons buttons);

protected:
    // Runs `reply` from the installed scheduler after the current call has returned, in
    // the order asked: for prompters that know their answer at once but must keep the
    // Async calls' promise.
    void AnswerLater(std::function<void()> reply);

private:
    void RunLaterReplies();

    std::deque<std::function<void()>> later_;
    std::unique_ptr<Timer> laterTimer_;
};

// Writes each box and dialog to stderr as "title: text" and answers as if it was closed
// (Cancel); a file dialog's line holds its title and folder as the request gives them.
Prompter& StderrPrompter();

// The prompter every box goes through: the program installs its dialogs, tests a script.
using PrompterService = Installed<Prompter, Prompter, &StderrPrompter>;

} // namespace platform
