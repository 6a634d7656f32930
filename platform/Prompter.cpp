#include "platform/Prompter.h"

#include <cstdio>

namespace platform {
namespace {

class StderrBoxes final : public Prompter {
public:
    Answer MessageBox(const std::string& title, const std::string& text, Icon, Buttons buttons) override
    {
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        default: return Answer::Cancel;
        }
    }
};

} // namespace

Prompter& StderrPrompter()
{
    static StderrBoxes prompter;
    return prompter;
}

} // namespace platform
