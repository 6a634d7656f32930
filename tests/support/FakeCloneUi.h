#pragma once
#include "clone/CloneUi.h"
#include "platform/Prompter.h"

#include <string>
#include <vector>

namespace testing_support {

// Stands in for the clone manager's progress window and interaction lock, and (while
// alive, as the current prompter) for any message box, which the manager itself must
// never show. Every call goes into one journal, so a test sees the order of lock, window
// and boxes. Boxes answer Ok.
class FakeCloneUi final : public CloneUi, public platform::Prompter {
public:
    FakeCloneUi() = default;
    struct Box {
        std::string title;
        std::string text;
        Icon icon;
    };

    FakeCloneUi(const FakeCloneUi&) = delete;
    FakeCloneUi& operator=(const FakeCloneUi&) = delete;

    void SetBusy(bool busy) override;
    void ShowProgress(const std::string& caption) override;
    void RepaintProgress(int filled) override;
    void HideProgress() override;
    Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) override;
    void MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                         std::function<void(Answer)> done) override;
    // Dialogs are journalled as "dialog" and cancelled.
    Text Entry(const EntryRequest& request) override;
    void EntryAsync(const EntryRequest& request, std::function<void(Text)> done) override;
    Text OpenFileDialog(const FileRequest& request) override;
    Text SaveFileDialog(const FileRequest& request) override;

    // Journal entries: "busy", "idle", "show <caption>", "hide", "box", "dialog"; repaints go to
    // `repaints` only.
    std::vector<std::string> journal;
    std::vector<int> repaints;
    std::vector<Box> boxes;
    bool busy = false;
    bool progressShown = false;

private:
    platform::PrompterService::Scoped installed_{*this};
};

} // namespace testing_support
