/*
 * Gives the base prompter its default answers and a queue of deferred replies, and supplies the
 * stderr prompter used when no other is installed. ClosedAnswer and DefaultAnswer map a box's
 * buttons to the answer of closing it or pressing Enter. AnswerLater queues a reply and starts a
 * timer whose tick, RunLaterReplies, runs the queued replies in order. StderrBoxes prints each
 * request, answers as if it was closed, and sends its Async answers through AnswerLater, so `done`
 * runs only after the call has returned.
 */
#include "platform/Prompter.h"

#include <cstdio>

namespace platform {

Prompter::~Prompter() = default;

bool Prompter::MayShowWindow(const std::string&, const std::string&) { return true; }

Prompter::Answer Prompter::ClosedAnswer(Buttons buttons)
{
    // Closing answers the most cautious button the box has: Ok for an Ok-only box, No for YesNo,
    // Cancel wherever a Cancel button exists.
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

Prompter::Answer Prompter::DefaultAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
    case Buttons::OkCancel: return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoCancel: return Answer::Yes;
    // Enter must not confirm this box, so it falls through to Cancel.
    case Buttons::OkCancelDefaultCancel: break;
    }
    return Answer::Cancel;
}

void Prompter::AnswerLater(std::function<void()> reply)
{
    // A fresh timer from the scheduler installed now, so a timer never outlives the
    // scheduler of an earlier test; replacing the idle one is safe even from its own tick.
    if (later_.empty())
        laterTimer_ = SchedulerService::Current().CreateTimer([this] { RunLaterReplies(); });
    later_.push_back(std::move(reply));
    // Replies asked before the tick share one start of the timer.
    if (!laterTimer_->IsActive())
        laterTimer_->Start(1);
}

void Prompter::RunLaterReplies()
{
    // Stopped before any reply runs, so a question asked from a reply finds the timer idle and
    // starts a tick of its own.
    laterTimer_->Stop();
    // A reply may ask again: that question waits for the next tick.
    std::deque<std::function<void()>> due;
    // The swap empties `later_` before any reply runs, so a reply's push_back never changes the
    // deque being walked.
    due.swap(later_);
    for (auto& reply : due)
        reply();
}

namespace {

class StderrBoxes final : public Prompter {
public:
    Answer MessageBox(const std::string& title, const std::string& text, Icon, Buttons buttons) override
    {
        Print(title, text);
        return ClosedAnswer(buttons);
    }
    void MessageBoxAsync(const std::string& title, const std::string& text, Icon icon, Buttons buttons,
                         std::function<void(Answer)> done) override
    {
        // The box is printed now, during the call; only the call to `done` waits for the tick.
        AnswerLater([answer = MessageBox(title, text, icon, buttons), done = std::move(done)] { done(answer); });
    }
    Text Entry(const EntryRequest& request) override { return Unanswered(request.title, request.notice); }
    void EntryAsync(const EntryRequest& request, std::function<void(Text)> done) override
    {
        AnswerLater([answer = Entry(request), done = std::move(done)] { done(answer); });
    }
    Text OpenFileDialog(const FileRequest& request) override { return Unanswered(request.title, request.folder); }
    Text SaveFileDialog(const FileRequest& request) override { return Unanswered(request.title, request.folder); }
    // It prints as a box does and refuses, so the caller counts the window as closed at once.
    bool MayShowWindow(const std::string& title, const std::string& text) override
    {
        Print(title, text);
        return false;
    }

private:
    static void Print(const std::string& title, const std::string& text)
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
    static Text Unanswered(const std::string& title, const std::string& text)
    {
        Print(title, text);
        return std::nullopt;
    }
};

} // namespace

Prompter& StderrPrompter()
{
    // A function-local static, made on first use and shared by every caller.
    static StderrBoxes prompter;
    return prompter;
}

} // namespace platform
