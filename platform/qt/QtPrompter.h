#pragma once
#include "platform/Prompter.h"

namespace platform {

// The program's questions as Qt dialogs, each owned by the window the person works in
// (the topmost modal dialog, else the active window), so it stays over it and goes with
// it. The modal calls run the dialog's own event loop; the Async calls show it
// window-modal and return. A box with only Ok never waits: it is a message, not a
// question. Needs a QApplication.
class QtPrompter final : public Prompter {
public:
    // The desktop's file dialogs where it has its own; Qt's widget dialogs everywhere
    // (tests drive those offscreen).
    enum class FileDialogs { Desktop, Widgets };

    // Whether a person is there to answer. Where nobody is (a scripted run), no dialog
    // shows: each is written to standard error and answered as closed, as
    // StderrPrompter() does, a file dialog's line with the title and the folder the dialog
    // would show (its own title when the request has none, and the folder it would open).
    enum class Presence { Person, Nobody };

    explicit QtPrompter(FileDialogs fileDialogs = FileDialogs::Desktop, Presence presence = Presence::Person)
        : fileDialogs_(fileDialogs), presence_(presence)
    {
    }

    Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) override;
    void MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                         std::function<void(Answer)> done) override;
    Text Entry(const EntryRequest& request) override;
    void EntryAsync(const EntryRequest& request, std::function<void(Text)> done) override;
    Text OpenFileDialog(const FileRequest& request) override;
    Text SaveFileDialog(const FileRequest& request) override;
    bool MayShowWindow(const std::string& title, const std::string& text) override;

private:
    enum class FileMode { Open, Save };
    Text RunFileDialog(const FileRequest& request, FileMode mode) const;

    bool Unattended() const { return presence_ == Presence::Nobody; }

    FileDialogs fileDialogs_;
    Presence presence_;
};

} // namespace platform
