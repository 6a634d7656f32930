#pragma once
#include <optional>
#include <string>
#include <vector>

class cmcGTex;

// What a drop of files on the main window asks for: open a clone-data document, import
// a CSV list into the open list sheet, or an error box. Decided apart from the window,
// so the rules are tested without a drag.
struct FileDrop {
    enum class Action { OpenDocument, ImportCsv, Error };
    Action action = Action::Error;
    std::string path;     // the file to open or import
    int kind = 0;         // the list to import into
    std::string errorKey; // the message whose line 0 the error box shows

    // `files` holds each dropped item's local path, nothing for an item that is no local
    // file. `openListKind` is the list kind of the open sheet when it takes imports,
    // nothing when no sheet is open or it takes none. The extensions are line 0 of the
    // two file dialogs' texts, compared without regard to case.
    static FileDrop Decide(const std::vector<std::optional<std::string>>& files,
                           std::optional<int> openListKind, cmcGTex& texts);
};

// The error box of a refused drop: line 0 of the key, when it is not empty.
void ShowDropError(const std::string& errorKey, cmcGTex& texts);
