#pragma once
#include "app/CloneChain.h"
#include "app/CloneModelSteps.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class cmcEvMan;
class indEnviron;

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

private:
    void OnDone(const dst_CDrv_Result& result);
    Context context_;
    std::array<uint8_t, kItems> requests_{};
    std::array<std::optional<uint16_t>, kItems> values_{};
};
