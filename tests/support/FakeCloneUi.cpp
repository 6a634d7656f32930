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

} // namespace testing_support
