#pragma once
#include "foundation/cmcRecent.h"
#include "platform/Installed.h"
#include "platform/InstanceLock.h"
#include "platform/SettingsStore.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>

// A screen's size in pixels; the window defaults are computed from it.
struct Size {
    int width = 0;
    int height = 0;
};

// The remembered placement of one tool window, stored under its name. The sheet position
// and the open flag live only while the program runs.
struct EditFormPos {
    struct GridPosition {
        int32_t Col = -1; // -1: none
        int32_t Row = -1;
        int32_t LeftCol = -1;
        int32_t TopRow = -1;
    };
    std::string Name;
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    GridPosition SheetPosition;
    int32_t WindowState = 0;
    int32_t OpenFlag = 0; // 1 while the window is open
};

// The one settings object. It takes the single-instance lock; the first instance loads
// the settings from the per-user store at construction and saves them at destruction.
// Other objects read and write its fields directly.
class indEnviron {
public:
    static constexpr int32_t kSignature = 753951; // "BBT": anything else means defaults

    struct Bounds {
        int32_t left = 0;
        int32_t top = 0;
        int32_t width = 0;
        int32_t height = 0;
    };

    // `machine` holds the installation values and may be null; `screen` sizes the
    // default window.
    indEnviron(std::unique_ptr<platform::InstanceLock> lock, std::unique_ptr<platform::SettingsStore> user,
               std::unique_ptr<platform::SettingsStore> machine, Size screen);
    // Saves (first instance, valid signature), then releases the lock.
    ~indEnviron();
    indEnviron(const indEnviron&) = delete;
    indEnviron& operator=(const indEnviron&) = delete;

    bool IsFirstInstance() const { return lockState_ == platform::InstanceLock::State::First; }
    // The lock could not be taken at all: neither first nor second instance.
    bool LockFailed() const { return lockState_ == platform::InstanceLock::State::Failed; }
    std::string LockErrorText() const { return lock_->ErrorText(); }

    // Every field of the table at its default, the signature included, so the
    // defaults are what gets saved. The installation's revision is kept.
    void SetDefaults();
    // Reads the per-user store; any missing or unreadable value, or a wrong signature,
    // sets the defaults instead. The values that are never stored (network address,
    // port and switch, clone password, A/D window flag) start at their defaults on
    // every load. Then reads the revision from the per-machine store.
    void Load();
    // Writes every persisted field (first instance with a valid signature only) and
    // makes the store durable; a failed write is reported on stderr.
    void Save();

    // The record of a tool window, read from the store on first demand; null when the
    // window has no stored placement (it then places itself).
    EditFormPos* GetEditFormPos(const std::string& name);
    void SetEditFormPos(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height,
                        int32_t col, int32_t row, int32_t leftCol, int32_t topRow, int32_t windowState,
                        int32_t openFlag);

    // Direct access to the per-user store; `path` is a "/"-separated section.
    // RegReadInt answers -1 when the value is missing or not an integer; only the
    // first instance writes.
    int32_t RegReadInt(const std::string& path, const std::string& name);
    void RegWriteInt(const std::string& path, const std::string& name, int32_t value);
    // Removes the section `subkey` below `path`, with everything under it.
    void RegDeleteKey(const std::string& path, const std::string& subkey);

    cmcRecent Recent;
    int32_t Signature = 0;
    int32_t FontSizePercentage = 0;
    int32_t ToolbarVisible = 0;
    int32_t FontSizePrinter = 0;
    int32_t ComPort = 0;
    int32_t ComSpeedHigh = 0;
    std::string NetAddress;
    int32_t NetPort = 0;
    int32_t UseNetwork = 0;
    std::string ClonePassword;
    std::string CurrentDirectory;
    Bounds WindowRect;
    int32_t SplitterV = 0;
    int32_t ModelType = 0;
    int32_t SynchTime = 0;
    int32_t Language = 0;
    // Whether the person chose the language (with the language dialog's OK); until then
    // each start takes the system's language where the program has it.
    bool LanguageChosen = false;
    std::string Revision;
    int32_t AdWindowActive = 0;
    std::string MakerModeCode;
    std::string AdjustAccessCode;

private:
    bool LoadUserSettings();
    void LoadRevision();
    bool SaveUserSettings();
    EditFormPos* LoadEditFormPos(const std::string& name);

    std::unique_ptr<platform::InstanceLock> lock_;
    std::unique_ptr<platform::SettingsStore> user_;
    std::unique_ptr<platform::SettingsStore> machine_;
    Size screen_;
    platform::InstanceLock::State lockState_;
    std::list<EditFormPos> editForms_; // most recently used first; records never move in memory
};

// The program's settings.
using EnvironService = platform::Installed<indEnviron>;
