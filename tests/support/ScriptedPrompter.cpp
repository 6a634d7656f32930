#include "tests/support/ScriptedPrompter.h"

namespace testing_support {


platform::Prompter::Answer ScriptedPrompter::MessageBox(const std::string& title, const std::string& text, Icon icon,
                                                        Buttons buttons)
{
    boxes.push_back({title, text, icon, buttons});
    if (!answers.empty()) {
        const Answer answer = answers.front();
        answers.pop_front();
        return answer;
    }
    switch (buttons) {
    case Buttons::Ok: return Answer::Ok;
    case Buttons::YesNo: return Answer::No;
    default: return Answer::Cancel;
    }
}

} // namespace testing_support
