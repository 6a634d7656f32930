#pragma once
#include "app/CloneChain.h"
#include "app/CloneModelSteps.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class CloneView;
class cmcEeprom;
class cmcEvMan;
class cmcGTex;
class indEnviron;

// The read command and the service read's first stage: identify, the model's checks and
// unlocking, the whole memory read, the image checked, then the document takes it. The
// document changes only at the end, after every check passed.
class ReadChain {
public:
    struct Context {
        CloneChain& chain;
        CloneModelSteps& model;
        // The document's image size: the driver's result image is made that size.
        std::function<int()> imageSize;
        // The image read becomes the document; `serviceRead` in the service read's first stage.
        std::function<void(const cmcEeprom& image, bool serviceRead)> take;
        // The service read goes on after its first stage.
        std::function<void()> continueServiceRead;
    };
    explicit ReadChain(Context context) : context_(std::move(context)) {}
    // False when refused (another chain runs, the window is locked, the manager is busy).
    bool Start(AdjustState state);

private:
    void OnPortOpen(const dst_CDrv_Result& result);
    void StartTransfer(const dst_CDrv_Result& unlocked);
    void OnDone(const dst_CDrv_Result& result);
    Context context_;
};

// The service read after its first stage: over TCP the radio's network side restarts, so
// the wait is shown first; then the second stage, the end-of-service item.
class ServiceReadChain {
public:
    struct Context {
        CloneChain& chain;
        const indEnviron& settings;
        cmcGTex& texts;
        cmcEvMan& bus;
        std::function<CloneView&()> view;
        // The radio's status readings taken before are forgotten as the second stage starts.
        std::function<void()> forgetStatus;
    };
    explicit ServiceReadChain(Context context) : context_(std::move(context)) {}
    void Continue();
    // The seconds of the reboot wait from its text; a text that is no whole number is a
    // fault of the program's data.
    int RebootWaitSeconds() const;

private:
    void EndService();
    Context context_;
};

// The write command: identify, the model's checks and questions, identify again (the
// questions may have taken a while), unlock, the clock when asked, then a prepared copy of
// the document written. The document stays as the person edited it.
class WriteChain {
public:
    struct Context {
        CloneChain& chain;
        CloneModelSteps& model;
        const indEnviron& settings;
        // `copy` becomes the document prepared for the radio.
        std::function<void(cmcEeprom& copy)> prepare;
        std::function<bool()> makerMode;
        // The radio confirmed the end of the write.
        std::function<void()> succeeded;
    };
    explicit WriteChain(Context context) : context_(std::move(context)) {}
    void Start();

private:
    void OnPortOpen(const dst_CDrv_Result& result);
    void OnConfirmed(bool confirmed);
    void SetClockThenWrite(const dst_CDrv_Result& unlocked);
    void OnClockSet(const dst_CDrv_Result& result);
    void StartTransfer();
    void OnDone(const dst_CDrv_Result& result);
    Context context_;
};

// The information command: identify the radio, then show what it told.
class InfoChain {
public:
    struct Context {
        CloneChain& chain;
        CloneModelSteps& model;
        // Shows the radio information dialog.
        std::function<void()> show;
    };
    explicit InfoChain(Context context) : context_(std::move(context)) {}
    void Start();

private:
    void OnIdentified(const dst_CDrv_Result& result);
    Context context_;
};

// The initialise command: identify the radio, ask, send the command. Nothing confirms it
// (the radio does not answer it), so no success box follows.
class InitChain {
public:
    struct Context {
        CloneChain& chain;
        // Asks whether to initialise the radio; `done` gets whether the person said OK.
        std::function<void(std::function<void(bool)> done)> confirm;
    };
    explicit InitChain(Context context) : context_(std::move(context)) {}
    void Start();

private:
    void OnIdentified(const dst_CDrv_Result& result);
    Context context_;
};

// The A/D status read: the radio's readings of its status items, for the A/D window's
// cells. It is one request, not a chain of them, and keeps the readings until the next.
class StatusReadChain {
public:
    static constexpr int kItems = 17;
    static constexpr uint8_t kStatusItemCode = 0x03;

    struct Context {
        CloneChain& chain;
        const indEnviron& settings;
        cmcEvMan& bus;
    };
    explicit StatusReadChain(Context context);
    void Start();
    // The reading of `item`; nullopt before one came, after a failure that cut it off, and
    // for an item that is none.
    std::optional<uint16_t> Value(int item) const;
    // Every reading goes: none holds until the next status read.
    void Forget() { values_.fill(std::nullopt); }

private:
    void OnDone(const dst_CDrv_Result& result);
    Context context_;
    std::array<uint8_t, kItems> requests_{};
    std::array<std::optional<uint16_t>, kItems> values_{};
};
