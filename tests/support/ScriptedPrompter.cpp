/*
 * Answers prompter calls from per-kind scripts and records each question. Boxes and file dialogs
 * take the front of their script, falling back on a close or Enter answer, or on no file. An entry
 * loops through scripted texts, each cut to maxLength characters and described, until the
 * request's check passes one or the script ends. The async forms record the question at once and
 * pass the callback through AnswerLater.
 */
#include "tests/support/ScriptedPrompter.h"

#include <cstddef>
#include <utility>

namespace testing_support {
namespace {

// Moves out and pops the front element, or gives nullopt for an empty script.
template <class T>
std::optional<T> TakeFront(std::deque<T>& script)
{
    if (script.empty())
        return std::nullopt;
    T front = std::move(script.front());
    script.pop_front();
    return front;
}

// The first `count` characters of UTF-8 text, as an edit that takes no more keeps them.
std::string FirstCharacters(const std::string& text, int count)
{
    // A count of zero or less means no limit and keeps the whole text.
    if (count <= 0)
        return text;
    int started = 0;
    // Only lead bytes, those not of the form 10xxxxxx, start a character. For "héllo" with count
    // 2, starts fall at bytes 0, 1 and 3, and the third start returns "hé".
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && started++ == count)
            return text.substr(0, i);
    return text;
}

} // namespace

platform::Prompter::Answer ScriptedPrompter::MessageBox(const std::string& title, const std::string& text, Icon icon,
                                                        Buttons buttons)
{
    boxes.push_back({title, text, icon, buttons});
    const Answer unscriptedAnswer =
        unscripted == Unscripted::Enter ? DefaultAnswer(buttons) : ClosedAnswer(buttons);
    // The box is recorded, and its fallback answer worked out, on every call, even when the script
    // supplies the answer.
    return TakeFront(answers).value_or(unscriptedAnswer);
}

void ScriptedPrompter::MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                                       std::function<void(Answer)> done)
{
    // The question is on the screen now; the person answers later.
    AnswerLater([answer = MessageBox(title, text, icon, buttons), done = std::move(done)] { done(answer); });
}

platform::Prompter::Text ScriptedPrompter::Entry(const EntryRequest& request)
{
    entries.push_back(request);
    return TypeUntilAccepted(request);
}

void ScriptedPrompter::EntryAsync(const EntryRequest& request, std::function<void(Text)> done)
{
    // The dialog is on the screen now; the person types, and the checks run, later.
    entries.push_back(request);
    // The request is copied into the closure, and the typing runs against entryAnswers as they
    // stand when the scheduler calls it, not as they were at this call.
    AnswerLater([this, request, done = std::move(done)] { done(TypeUntilAccepted(request)); });
}

platform::Prompter::Text ScriptedPrompter::TypeUntilAccepted(const EntryRequest& request)
{
    while (!entryAnswers.empty()) {
        Text typed = TakeFront(entryAnswers).value();
        // A null text in the script is Cancel and ends the dialog with nothing.
        if (!typed)
            return std::nullopt;
        *typed = FirstCharacters(*typed, request.maxLength);
        // Every typed text is described, including those the check then refuses.
        if (request.describe)
            descriptions.push_back(request.describe(*typed));
        if (!request.accept || request.accept(*typed))
            return typed;
    }
    return std::nullopt;
}

platform::Prompter::Text ScriptedPrompter::AnswerFile(FileDialog dialog, const FileRequest& request)
{
    files.push_back({dialog, request});
    // An empty script gives nullopt, as Cancel would.
    return TakeFront(fileAnswers).value_or(std::nullopt);
}

platform::Prompter::Text ScriptedPrompter::OpenFileDialog(const FileRequest& request)
{
    return AnswerFile(FileDialog::Open, request);
}

platform::Prompter::Text ScriptedPrompter::SaveFileDialog(const FileRequest& request)
{
    return AnswerFile(FileDialog::Save, request);
}

} // namespace testing_support
