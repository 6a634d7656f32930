/*
 * Loads and saves the program's settings through a user settings store, driven by the kIntSettings
 * table. Each entry in that table names a section and a value, gives a function that returns the
 * member it maps to, and gives a filter that is applied on load. Construction acquires the
 * instance lock and loads only when IsFirstInstance() holds. Destruction saves under the same
 * condition, and only while Signature equals kSignature, before it drops the lock. Recent files,
 * the codes stored as hex text and the tool-window records are handled beside the table, and
 * run-time values are reset on every load.
 */
#include "foundation/indEnviron.h"

#include "foundation/HexText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr const char* kGlobal = "Global";
constexpr const char* kRecentFiles = "Recent File List";
constexpr const char* kEditForms = "EditForm Position";
constexpr const char* kPassword = "Password";
constexpr const char* kMakerModeCodeName = "MakerReserveMode";
constexpr const char* kAdjustAccessCodeName = "AdjustMode";
// The maker-mode code used when no code is stored or the stored code is malformed.
constexpr const char* kDefaultMakerModeCode = "factory";
constexpr const char* kEmptyCode = "00"; // an empty code, as stored
constexpr const char* kSetup = "Setup";
constexpr const char* kLanguageChosen = "LanguageChosen";

// Load filters: AsRead keeps the value, AsFlag turns any nonzero value into 1, and Clamped pins
// the value to [Lo, Hi], so a stored ComPort of 0 loads as 1.
int32_t AsRead(int32_t value) { return value; }
int32_t AsFlag(int32_t value) { return value != 0 ? 1 : 0; }
template <int32_t Lo, int32_t Hi>
int32_t Clamped(int32_t value) { return std::clamp(value, Lo, Hi); }

// The integer settings, in the order they are loaded, with what loading does to each.
struct IntSetting {
    const char* section;
    const char* name;
    // Returns a reference to the member this entry maps to, so a single loop serves both loading
    // and saving.
    int32_t& (*field)(indEnviron&);
    // Applied only on load; saving writes the member exactly as it stands.
    int32_t (*onLoad)(int32_t);
};

// Every entry is both read and written, so a setting added here is loaded and saved with no change
// elsewhere.
const IntSetting kIntSettings[] = {
    {kGlobal, "BBT", [](indEnviron& e) -> int32_t& { return e.Signature; }, AsRead},
    {kGlobal, "ComPort", [](indEnviron& e) -> int32_t& { return e.ComPort; }, Clamped<1, 256>},
    {kGlobal, "ComSpeedHigh", [](indEnviron& e) -> int32_t& { return e.ComSpeedHigh; }, Clamped<0, 1>},
    {"View Option", "FontSize Percentage", [](indEnviron& e) -> int32_t& { return e.FontSizePercentage; },
     Clamped<25, 1000>},
    {"View Option", "Toolbar Visible", [](indEnviron& e) -> int32_t& { return e.ToolbarVisible; }, AsFlag},
    {"View Option", "FontSize Printer", [](indEnviron& e) -> int32_t& { return e.FontSizePrinter; }, Clamped<8, 12>},
    {"Window Position", "Left", [](indEnviron& e) -> int32_t& { return e.WindowRect.left; }, AsRead},
    {"Window Position", "Top", [](indEnviron& e) -> int32_t& { return e.WindowRect.top; }, AsRead},
    {"Window Position", "Width", [](indEnviron& e) -> int32_t& { return e.WindowRect.width; }, AsRead},
    {"Window Position", "Height", [](indEnviron& e) -> int32_t& { return e.WindowRect.height; }, AsRead},
    {"Window Position", "SplitterV", [](indEnviron& e) -> int32_t& { return e.SplitterV; }, AsRead},
    {"Setup", "ModelType", [](indEnviron& e) -> int32_t& { return e.ModelType; }, AsRead},
    {"Setup", "SynchTime", [](indEnviron& e) -> int32_t& { return e.SynchTime; }, AsFlag},
    {"Setup", "Language", [](indEnviron& e) -> int32_t& { return e.Language; }, AsRead},
};

// The stored values of a tool window's record, named "<window>_<suffix>".
struct EditFormValue {
    const char* suffix;
    // A pointer to a member, so this one table drives both LoadEditFormPos and SaveUserSettings.
    int32_t EditFormPos::*field;
};

const EditFormValue kEditFormValues[] = {
    {"Left", &EditFormPos::Left},
    {"Top", &EditFormPos::Top},
    {"Width", &EditFormPos::Width},
    {"Height", &EditFormPos::Height},
    {"WindowState", &EditFormPos::WindowState},
};

std::string EditFormValueName(const std::string& window, const EditFormValue& value)
{
    // Example: window "Grid" with suffix "Left" gives "Grid_Left".
    return window + "_" + value.suffix;
}

std::string RecentName(int i)
{
    // Gives Recent0 through Recent9 for the list's capacity of ten.
    return "Recent" + std::to_string(i);
}

// A missing, empty or malformed stored code gives `fallback`. Each byte is stored as
// two digits, so a digit without its pair is malformed too.
std::string LoadCode(platform::SettingsStore& store, const char* name, const std::string& fallback)
{
    const auto text = store.ReadString(kPassword, name);
    if (!text || text->empty() || text->size() % 2 != 0)
        return fallback;
    // The stored "00" is checked before decoding, so it gives an empty code rather than the
    // fallback.
    if (*text == kEmptyCode)
        return {};
    return HexTextToStr(*text).value_or(fallback);
}

// The values that live only while the program runs: every start begins with these,
// whatever the store holds.
void SetRunTimeDefaults(indEnviron& settings)
{
    settings.NetAddress = "192.168.0.10";
    settings.NetPort = 41000;
    settings.UseNetwork = 0;
    settings.ClonePassword.clear();
    settings.AdWindowActive = 0;
}

std::string StoredCode(const std::string& code)
{
    // An empty code is written as "00", which LoadCode reads back as empty; an empty stored text
    // would read back as the fallback instead.
    return code.empty() ? kEmptyCode : StrToHexText(code);
}

// 90 % of the screen, at most 800 x 600, centred across and 30 % down the free height.
indEnviron::Bounds DefaultWindow(Size screen)
{
    // Example: a 1920 x 1080 screen gives 800 x 600 at (560, 144), and a 1000 x 600 screen gives
    // 800 x 540 at (100, 18).
    const int32_t width = std::min(screen.width * 9 / 10, 800);
    const int32_t height = std::min(screen.height * 9 / 10, 600);
    return {(screen.width - width) / 2, (screen.height - height) * 3 / 10, width, height};
}

std::string JoinSection(const std::string& path, const std::string& subkey)
{
    // An empty path gives the subkey alone, with no leading "/".
    return path.empty() ? subkey : path + "/" + subkey;
}

} // namespace

indEnviron::indEnviron(std::unique_ptr<platform::InstanceLock> lock, std::unique_ptr<platform::SettingsStore> user,
                       std::unique_ptr<platform::SettingsStore> machine, Size screen)
    : lock_(std::move(lock)), user_(std::move(user)), machine_(std::move(machine)), screen_(screen),
      lockState_(lock_->Acquire())
{
    // A later instance neither loads here nor saves in the destructor.
    if (IsFirstInstance())
        Load();
}

indEnviron::~indEnviron()
{
    // Save runs while the lock is still held; reset() then ends the lock before the other members
    // are destroyed.
    Save();
    lock_.reset();
}

void indEnviron::SetDefaults()
{
    // Resets every persisted field, clears the tool-window records and reseeds the run-time
    // values; MakerModeCode returns to its default, while AdjustAccessCode becomes empty.
    Recent.Clear();
    Signature = kSignature;
    FontSizePercentage = 100;
    ToolbarVisible = 1;
    FontSizePrinter = 10;
    ComPort = 1;
    ComSpeedHigh = 1;
    SetRunTimeDefaults(*this);
    CurrentDirectory.clear();
    WindowRect = DefaultWindow(screen_);
    SplitterV = 200;
    ModelType = 0;
    SynchTime = 0;
    Language = 0;
    LanguageChosen = false;
    editForms_.clear();
    MakerModeCode = kDefaultMakerModeCode;
    AdjustAccessCode.clear();
}

void indEnviron::Load()
{
    // The values read are kept only when every integer was present and the signature matches;
    // otherwise everything falls back to the defaults, including the texts already read.
    if (!LoadUserSettings() || Signature != kSignature)
        SetDefaults();
    // Runs in both branches, so these values hold their defaults even when the stored settings are
    // accepted.
    SetRunTimeDefaults(*this);
    LoadRevision();
}

// False when an integer value is missing or unreadable. Missing texts read as empty.
bool indEnviron::LoadUserSettings()
{
    bool complete = true;
    for (const IntSetting& setting : kIntSettings) {
        const auto value = user_->ReadInt(setting.section, setting.name);
        // Reading continues past a missing value, which reads as 0 before its filter; for example,
        // a missing FontSize Percentage loads as 25.
        complete = complete && value.has_value();
        setting.field(*this) = setting.onLoad(value.value_or(0));
    }
    CurrentDirectory = user_->ReadString(kGlobal, "Current Directory").value_or("");
    Recent.Clear();
    for (int i = 0; i < cmcRecent::kCapacity; ++i)
        Recent.Append(user_->ReadString(kRecentFiles, RecentName(i)).value_or(""));
    MakerModeCode = LoadCode(*user_, kMakerModeCodeName, kDefaultMakerModeCode);
    AdjustAccessCode = LoadCode(*user_, kAdjustAccessCodeName, "");
    // Settings from before the choice was kept hold a language someone chose or kept.
    LanguageChosen = user_->ReadInt(kSetup, kLanguageChosen).value_or(1) != 0;
    return complete;
}

// The installation's revision is shown, never needed: a missing store or value is no error.
void indEnviron::LoadRevision()
{
    if (!machine_)
        return;
    // Only the first four characters are kept, and a shorter value is kept whole.
    if (const auto revision = machine_->ReadString("", "Revision"))
        Revision = revision->substr(0, 4);
}

void indEnviron::Save()
{
    // In the first instance, Load leaves Signature equal to kSignature, so this check trips only
    // when Signature was changed after loading.
    if (!IsFirstInstance() || Signature != kSignature)
        return;
    if (!SaveUserSettings())
        std::fprintf(stderr, "The settings could not be written; the previous ones are kept.\n");
}

bool indEnviron::SaveUserSettings()
{
    for (const IntSetting& setting : kIntSettings)
        user_->WriteInt(setting.section, setting.name, setting.field(*this));
    user_->WriteInt(kSetup, kLanguageChosen, LanguageChosen ? 1 : 0);
    user_->WriteString(kGlobal, "Current Directory", CurrentDirectory);
    for (int i = 0; i < cmcRecent::kCapacity; ++i)
        user_->WriteString(kRecentFiles, RecentName(i), Recent.Item(i));
    // Only records held in editForms_ are written; records that are stored but were never looked
    // up during this run stay as stored.
    for (const EditFormPos& form : editForms_)
        for (const EditFormValue& value : kEditFormValues)
            user_->WriteInt(kEditForms, EditFormValueName(form.Name, value), form.*value.field);
    user_->WriteString(kPassword, kMakerModeCodeName, StoredCode(MakerModeCode));
    user_->WriteString(kPassword, kAdjustAccessCodeName, StoredCode(AdjustAccessCode));
    // The answer reflects only Sync, because none of the individual writes is checked.
    return user_->Sync();
}

EditFormPos* indEnviron::GetEditFormPos(const std::string& name)
{
    const auto it = std::ranges::find(editForms_, name, &EditFormPos::Name);
    if (it != editForms_.end())
        return &*it;
    // An unknown name is read from the store only while the signature is valid; otherwise there is
    // no record.
    return Signature == kSignature ? LoadEditFormPos(name) : nullptr;
}

// A record only when all five values are stored.
EditFormPos* indEnviron::LoadEditFormPos(const std::string& name)
{
    EditFormPos form;
    form.Name = name;
    for (const EditFormValue& value : kEditFormValues) {
        const auto stored = user_->ReadInt(kEditForms, EditFormValueName(name, value));
        if (!stored)
            return nullptr;
        form.*value.field = *stored;
    }
    // The std::list keeps the returned pointer valid while other records are added or moved.
    editForms_.push_front(std::move(form));
    return &editForms_.front();
}

void indEnviron::SetEditFormPos(const std::string& name, int32_t left, int32_t top, int32_t width, int32_t height,
                                int32_t col, int32_t row, int32_t leftCol, int32_t topRow, int32_t windowState,
                                int32_t openFlag)
{
    // A new record is emplaced at the front and an existing one is overwritten; splice then moves
    // it to the front, so the record set most recently leads the list.
    auto it = std::ranges::find(editForms_, name, &EditFormPos::Name);
    if (it == editForms_.end())
        it = editForms_.emplace(editForms_.begin());
    *it = EditFormPos{name, left, top, width, height, {col, row, leftCol, topRow}, windowState, openFlag};
    editForms_.splice(editForms_.begin(), editForms_, it);
}

int32_t indEnviron::RegReadInt(const std::string& path, const std::string& name)
{
    // -1 marks a missing or unreadable value, so a stored -1 cannot be told apart from a missing
    // one.
    return user_->ReadInt(path, name).value_or(-1);
}

// A second instance leaves the store as the first one keeps it.
void indEnviron::RegWriteInt(const std::string& path, const std::string& name, int32_t value)
{
    if (IsFirstInstance())
        user_->WriteInt(path, name, value);
}

void indEnviron::RegDeleteKey(const std::string& path, const std::string& subkey)
{
    // Example: path "A/B" with subkey "C" removes section "A/B/C", and an empty path removes "C".
    if (IsFirstInstance())
        user_->RemoveSection(JoinSection(path, subkey));
}
