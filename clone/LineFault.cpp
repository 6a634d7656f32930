#include "clone/LineFault.h"

#include <utility>

namespace {

constexpr int kHardFailure = -1; // what the devices answer a write they cannot take

} // namespace

bool LineFault::Fail(std::string reason)
{
    reason_ = std::move(reason);
    return false;
}

void LineFault::Lose(std::string reason)
{
    if (lost_)
        return; // the first reason is the one that tells
    reason_ = std::move(reason);
    lost_ = true;
}

int LineFault::Received(int got, const std::function<std::string()>& why)
{
    if (got >= 0)
        return got;
    Lose(why());
    return 0;
}

SendPump::Writer LineFault::WhileOpen(std::function<bool()> isOpen, SendPump::Writer offer)
{
    return [isOpen = std::move(isOpen), offer = std::move(offer)](const uint8_t* bytes, int n) {
        return isOpen() ? offer(bytes, n) : kHardFailure;
    };
}
