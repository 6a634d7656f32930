/*
 * Serial implementation of the clone line: Open resolves a COM number to a device path, parses the
 * line string into settings, opens and configures the device, and records any failure in fault_
 * for ErrorText(). Send only queues bytes in pump_, which later offers them to the device through
 * WriteChunk and judges a stalled write by WriteTimeoutMs; Read takes whatever the device holds
 * without waiting. Open must succeed before Send or Read do anything, and Close drops the queued
 * bytes along with the device. ScanPorts works on its own throwaway device and touches no instance
 * state.
 */
#include "clone/cmcComm.h"

#include "clone/ComPortResolver.h"
#include "clone/DecimalText.h"
#include "foundation/StringUtils.h"
#include "platform/DeviceFactory.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <utility>

namespace {

// The fixed part of every chunk's write time-out, added to the per-byte part.
constexpr uint32_t kWriteTimeoutBaseMs = 3000;

// An empty field reads as N. Only the first letter counts, in either case: "e" or "Even" gives
// Even, "x" gives None, and "m" gives nullopt so that ParseLine refuses the string.
std::optional<platform::LineSettings::Parity> ParityOf(std::string letter)
{
    TrimBlanks(letter);
    switch (std::toupper(static_cast<unsigned char>(letter.empty() ? 'N' : letter.front()))) {
    case 'E': return platform::LineSettings::Parity::Even;
    case 'O': return platform::LineSettings::Parity::Odd;
    case 'M': // mark and space parity cannot be set through termios
    case 'S': return std::nullopt;
    default: return platform::LineSettings::Parity::None;
    }
}

// After trimming, "2" and "1.5" give 2 and everything else, an empty field included, gives 1.
int StopBitsOf(std::string field)
{
    TrimBlanks(field);
    return field == "2" || field == "1.5" ? 2 : 1;
}

} // namespace

// The pump writes through WriteChunk only while the device is open, and asks WriteTimeoutMs for
// the time-out of each chunk it waits on.
cmcComm::cmcComm()
    : pump_(LineFault::WhileOpen([this] { return IsOpen(); },
                                  [this](const uint8_t* bytes, int n) { return WriteChunk(bytes, n); }),
            [this](int n) { return WriteTimeoutMs(n); })
{
}

cmcComm::~cmcComm() { Close(); }

const CloneLineTraits& cmcComm::Traits() const
{
    static constexpr CloneLineTraits kSerial{.echoes = true,
                                             .wakesRadio = true,
                                             .opensLater = false,
                                             .settleMs = kSettleMs,
                                             .framePacingMs = 0,
                                             .discardCloses = true};
    return kSerial;
}

std::optional<platform::LineSettings> cmcComm::ParseLine(const std::string& line)
{
    const auto baud = GetToken(line, ',', 0);
    const auto parity = GetToken(line, ',', 1);
    const auto dataBits = GetToken(line, ',', 2);
    const auto stopBits = GetToken(line, ',', 3);
    // Without a fourth, stop-bits field the string is refused.
    if (!stopBits)
        return std::nullopt;
    const auto baudValue = ParseDecimal(*baud);
    const auto parityValue = ParityOf(*parity);
    const auto dataBitsValue = ParseDecimal(*dataBits);
    // The baud must parse and be above zero; the data bits need only parse, since they are clamped
    // next: "7" stays 7 and "9" becomes 8.
    if (!baudValue || *baudValue <= 0 || !parityValue || !dataBitsValue)
        return std::nullopt;
    // Clamped into 4 to 8 as the line strings always were; 4 is then raised to the
    // fewest a UART can do.
    return platform::LineSettings{*baudValue, *parityValue, std::clamp(*dataBitsValue, 5, 8), StopBitsOf(*stopBits)};
}

bool cmcComm::Open(const CloneLink& link) { return Open(link.comPort, link.lineSettings); }

bool cmcComm::Open(int port, const std::string& line)
{
    const ComPortResolver& resolver = PortResolverService::Current();
    // An open device is left untouched, and the error names the path of the connection already
    // open.
    if (IsOpen())
        return fault_.Fail(resolver.Label(port) + ": this connection is already open on " + path_);
    fault_.Clear();
    const auto path = resolver.DevicePath(port);
    if (!path)
        return fault_.Fail(resolver.Label(port) + ": no device has this number");
    // Port and path are recorded before the line string is checked, so DevicePath() names the
    // device even when the settings are refused.
    port_ = port;
    path_ = *path;
    const std::string label = resolver.Label(port);
    const auto settings = ParseLine(line);
    if (!settings)
        return fault_.Fail(label + ": the line settings \"" + line + "\" are not usable");
    line_ = *settings;
    // Bytes left queued from an earlier connection are dropped before a new device replaces the
    // old one.
    pump_.Reset();
    device_ = platform::DeviceService::Current().NewSerialDevice();
    if (!device_->Open(path_))
        return fault_.Fail(label + ": " + device_->ErrorText());
    device_->Flush();
    // A device that opens but cannot be configured is closed again, keeping the reason Configure
    // recorded.
    if (!Configure()) {
        device_->Close();
        return false;
    }
    fault_.Clear();
    return true;
}

bool cmcComm::Configure()
{
    if (!IsOpen())
        return false;
    // DTR off and RTS on: these lines may power the radio's interface cable.
    if (device_->Configure(line_) && device_->SetControlLines(false, true))
        return true;
    return fault_.Fail(PortResolverService::Current().Label(port_) + ": " + device_->ErrorText());
}

// The device object is kept after closing, so IsOpen() turns false through it and a later Open
// replaces it.
void cmcComm::Close()
{
    pump_.Reset();
    if (device_)
        device_->Close();
}

bool cmcComm::IsOpen() const { return device_ && device_->IsOpen(); }

bool cmcComm::Send(const uint8_t* bytes, int n)
{
    if (!IsOpen())
        return false;
    pump_.Push(bytes, n);
    return true;
}

int cmcComm::Read(uint8_t* buffer, int n)
{
    if (!IsOpen())
        return 0;
    // A failed read goes to fault_ with the port's label and the device's reason, which marks the
    // line lost.
    return fault_.Received(device_->Read(buffer, n), [this] {
        return PortResolverService::Current().Label(port_) + ": " + device_->ErrorText();
    });
}

int cmcComm::InQueueCount() const { return IsOpen() ? device_->InQueueCount() : 0; }

int cmcComm::OutQueueCount() const { return IsOpen() ? device_->OutQueueCount() : 0; }

int cmcComm::PendingOut() const { return OutQueueCount() + pump_.Queued(); }

bool cmcComm::Failed() const { return pump_.Failed(); }

bool cmcComm::ScanPorts(std::vector<int>& ports, std::vector<PortFailure>* failures)
{
    const ComPortResolver& resolver = PortResolverService::Current();
    const auto device = platform::DeviceService::Current().NewSerialDevice();
    // One device object serves every candidate; a candidate with no device path is tried as an
    // empty path, which fails and, with failures given, is recorded.
    const auto opens = [&](int port) {
        const bool opened = device->Open(resolver.DevicePath(port).value_or(""));
        if (!opened && failures)
            failures->push_back({resolver.Label(port), device->ErrorText()});
        device->Close();
        return opened;
    };
    ports.clear();
    if (failures)
        failures->clear();
    // The ports that opened keep the resolver's order of candidates.
    std::ranges::copy_if(resolver.Candidates(), std::back_inserter(ports), opens);
    return !ports.empty();
}

int cmcComm::PortNumber() const { return port_; }

std::string cmcComm::DevicePath() const { return path_; }

std::string cmcComm::ErrorText() const { return fault_.Text(); }

// The open device is offered bytes only once its own output queue has drained, so the
// bytes in flight stay few and PendingOut() tells the truth.
int cmcComm::WriteChunk(const uint8_t* bytes, int n)
{
    // Returning 0 leaves the chunk queued in the pump for a later try; a short write returns how
    // many bytes the device took.
    const int put = device_->OutQueueCount() > 0 ? 0 : device_->Write(bytes, n);
    if (put < 0) // only a device that hung up or went away fails hard
        fault_.Lose(PortResolverService::Current().Label(port_) + ": " + device_->ErrorText());
    return put;
}

uint32_t cmcComm::WriteTimeoutMs(int bytes) const
{
    // Integer division gives whole milliseconds per byte: at 9600 baud, 100000 / 9600 = 10, so a
    // 16-byte chunk may wait 160 + 3000 = 3160 ms; above 100000 baud the per-byte part is 0 and
    // only 3000 ms remain. ParseLine keeps the baud above zero.
    return static_cast<uint32_t>(100000 / line_.baud) * static_cast<uint32_t>(bytes) + kWriteTimeoutBaseMs;
}
