#pragma once
#include "platform/Prompter.h"

#include <deque>
#include <string>
#include <vector>

namespace testing_support {

// Records every box and answers from a script; an empty script answers the default
// (Ok, or Cancel/No where there is such a button, as closing the box would).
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

    ScriptedPrompter(const ScriptedPrompter&) = delete;
    ScriptedPrompter& operator=(const ScriptedPrompter&) = delete;

    Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) override;

    std::deque<Answer> answers;
    std::vector<Box> boxes;

private:
    platform::PrompterService::Scoped installed_{*this};
};

} // namespace testing_support
