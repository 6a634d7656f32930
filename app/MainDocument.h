#pragma once
#include "app/DocumentModelSteps.h"
#include "app/DocumentView.h"
#include "image/cmcEeprom.h"
#include "image/cmcQcfFile.h"
#include "platform/Prompter.h"

#include <filesystem>
#include <optional>
#include <string>

class cmcGTex;
class indEnviron;

// The open document: its images (the current one, the second and last-saved copies, the
// model's template, the comparison base), its file name and folder, whether it is
// modified, and the file commands on it. What a new or loaded document means for the
// sheets and the tree is the controller's business; this part only keeps the document
// whole: a failed load or save changes nothing of it.
class MainDocument {
public:
    // What the document works with; everything outlives it.
    struct Context {
        indEnviron& settings;
        cmcGTex& texts;
        platform::Prompter& prompter;
        std::filesystem::path dataDir; // the template images
        std::string documentsFolder;   // the dialogs' folder when none is stored
    };

    MainDocument(Context context, int imageSize, DocumentModelSteps& model);
    MainDocument(const MainDocument&) = delete;
    MainDocument& operator=(const MainDocument&) = delete;

    // The window the caption and the hourglass go to; null: none (nothing is shown).
    void SetView(DocumentView* view);

    cmcEeprom& Current() { return current_; }
    cmcEeprom& Second() { return second_; }
    cmcEeprom& Template() { return template_; }
    cmcEeprom& LastSaved() { return lastSaved_; }
    cmcEeprom& Compare() { return compare_; }

    const std::string& FileName() const { return fileName_; }
    bool IsUntitled() const { return fileName_.empty(); }
    // The file name, or the directory followed by "Untitled".
    std::string GetFileTitle() const;
    void SetFileName(std::string name);
    const std::string& Directory() const { return directory_; }
    // The dialogs' directory (kept in the settings too) becomes the folder of `fileName`.
    void SetDirectoryOf(const std::string& fileName);
    std::string Caption() const;
    void UpdateCaption();
    void MarkModified();
    // The current image becomes the last saved one.
    void MarkSaved();
    bool ModifiedFlag() const { return modified_; }
    // Marks the document modified when the current image differs from the last saved one;
    // answers the flag.
    bool RefreshModified();
    // Whether adjustment values have been read into the document.
    bool AdjustDataFlag() const { return adjustData_; }
    void SetAdjustDataFlag(bool on) { adjustData_ = on; }

    // Asks to save unsaved changes: Yes (saved, or nothing to save), No or Cancel.
    platform::Prompter::Answer QuerySaveChanges();
    // The document becomes an untitled, unmodified copy of the template.
    void Renew();
    // The Open dialog, after committing the editor; nullopt when cancelled.
    std::optional<std::string> AskOpenName();
    // Loads a clone-data file as the document: 0, or the file error code (the document
    // unchanged). The caller shows the error.
    cmcQcfFile::Result Load(const std::string& name);
    // 0 saved; 1 cancelled or failed (the file error box told why).
    int SaveFileAs();
    int SaveFile(const std::string& name);
    // Saves under the document's name, or asks for one when it is untitled.
    int Save() { return IsUntitled() ? SaveFileAs() : SaveFile(fileName_); }
    // Reads the template of `modelType` from the data folder; without it the program
    // cannot go on.
    void LoadTemplate(int modelType);

private:
    Context context_;
    DocumentModelSteps& model_;
    DocumentView* view_;

    cmcEeprom current_;
    cmcEeprom second_;
    cmcEeprom template_;
    cmcEeprom lastSaved_;
    cmcEeprom compare_;

    std::string fileName_;
    std::string directory_;
    bool modified_ = false;
    bool adjustData_ = false;
};
