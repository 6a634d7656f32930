#pragma once
#include "platform/Installed.h"

#include <string>

namespace platform {

// Modal questions and messages to the user: message boxes now, file and password
// dialogs as the program grows. The program's prompter shows Qt dialogs over the
// main window; tests script the answers.
class Prompter {
public:
    enum class Icon { None, Information, Exclamation, Question, Stop };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
    enum class Answer { Ok, Cancel, Yes, No };

    virtual ~Prompter() = default;
    // Shows `text` in a box titled `title`; answers the button pressed
    // (closing the box answers Cancel, or No/Ok where there is no Cancel button).
    virtual Answer MessageBox(const std::string& title, const std::string& text, Icon icon, Buttons buttons) = 0;
};

// Writes each box to stderr and answers as if it was closed.
Prompter& StderrPrompter();

// The prompter every box goes through: the program installs its dialogs, tests a script.
using PrompterService = Installed<Prompter, Prompter, &StderrPrompter>;

} // namespace platform
