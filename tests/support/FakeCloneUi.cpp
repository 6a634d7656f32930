/*
 * Stands in for the clone dialogs and prompts. Each call updates a flag or list and appends a
 * short word to journal, so tests can check the order of busy, progress, box and dialog steps.
 * Message boxes always answer Ok, and entries and file dialogs answer no text. The async forms
 * compute the answer at once and hand it to done through AnswerLater.
 */
#include "tests/support/FakeCloneUi.h"

namespace testing_support {

void FakeCloneUi::SetBusy(bool on)
{
    busy = on;
    journal.push_back(on ? "busy" : "idle");
}

void FakeCloneUi::ShowProgress(const std::string& caption)
{
    progressShown = true;
    journal.push_back("show " + caption);
}

// Repaints are kept in their own list and never reach the journal.
void FakeCloneUi::RepaintProgress(int filled) { repaints.push_back(filled); }

void FakeCloneUi::HideProgress()
{
    progressShown = false;
    journal.push_back("hide");
}

platform::Prompter::Answer FakeCloneUi::MessageBox(const std::string& title, const std::string& text, Icon icon,
                                                   Buttons)
{
    boxes.push_back({title, text, icon});
    journal.push_back("box");
    return Answer::Ok;
}

void FakeCloneUi::MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                                  std::function<void(Answer)> done)
{
    // The box is recorded when this is called; only the call to done is deferred.
    AnswerLater([answer = MessageBox(title, text, icon, buttons), done = std::move(done)] { done(answer); });
}

platform::Prompter::Text FakeCloneUi::Entry(const EntryRequest&)
{
    journal.push_back("dialog");
    return std::nullopt;
}

void FakeCloneUi::EntryAsync(const EntryRequest& request, std::function<void(Text)> done)
{
    AnswerLater([answer = Entry(request), done = std::move(done)] { done(answer); });
}

// A file dialog journals "dialog" as an entry does and answers no file.
platform::Prompter::Text FakeCloneUi::OpenFileDialog(const FileRequest&) { return Entry({}); }

platform::Prompter::Text FakeCloneUi::SaveFileDialog(const FileRequest&) { return Entry({}); }

} // namespace testing_support
