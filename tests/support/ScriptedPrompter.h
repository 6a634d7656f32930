#pragma once
#include "platform/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

// Records every question and answers each kind from its own script. An empty script
// answers as closing the dialog would: Ok, or Cancel/No where there is such a button;
// nothing for an entry or a file dialog. A box may instead be answered with Enter,
// which presses its default button. Async questions are answered from the
// installed scheduler (a ManualScheduler: advance it) after the call has returned.
// While alive it is the current prompter.
class ScriptedPrompter final : public platform::Prompter {
public:
    ScriptedPrompter() = default;
    struct Box {
        std::string title;
        std::string text;
        Icon icon;
        Buttons buttons;
    };
    enum class FileDialog { Open, Save };
    struct FileQuestion {
        FileDialog dialog;
        FileRequest request;
    };

    Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) override;
    void MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                         std::function<void(Answer)> done) override;
    Text Entry(const EntryRequest& request) override;
    void EntryAsync(const EntryRequest& request, std::function<void(Text)> done) override;
    Text OpenFileDialog(const FileRequest& request) override;
    Text SaveFileDialog(const FileRequest& request) override;

    // The buttons pressed, in order.
    std::deque<Answer> answers;
    // What the person does at a box once `answers` is used up: closes it, or presses Enter.
    enum class Unscripted { Close, Enter };
    Unscripted unscripted = Unscripted::Close;
    // What the person types and confirms with OK, in order; nothing presses Cancel. The
    // edit keeps only its first maxLength characters. A text the request's check refuses
    // keeps the dialog open, and the next one is typed over it.
    std::deque<Text> entryAnswers;
    // The files chosen, in order; nothing presses Cancel.
    std::deque<Text> fileAnswers;

    std::vector<Box> boxes;
    std::vector<EntryRequest> entries;
    // What the line under the edit said for each text typed, where the request has one.
    std::vector<std::string> descriptions;
    std::vector<FileQuestion> files;

private:
    Text TypeUntilAccepted(const EntryRequest& request);
    Text AnswerFile(FileDialog dialog, const FileRequest& request);

    platform::PrompterService::Scoped installed_{*this};
};

} // namespace testing_support
