#include "platform/qt/BackingStoreSizer.h"

#include <QBackingStore>
#include <QImage>
#include <QMetaObject>
#include <QWidget>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace platform {

namespace {

// Faults in the pages of a freshly made store in one call. The window is repainted whole
// after any change of its store's size, and this writes nothing, so what the store holds
// stays as it was. A kernel without the call (before 5.14) leaves the faults to the
// first paint.
void MapInPixels(const QImage& pixels)
{
#ifdef MADV_POPULATE_WRITE
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(pixels.constBits());
    const std::uintptr_t first = start / page * page;
    const std::uintptr_t end = start + static_cast<std::uintptr_t>(pixels.sizeInBytes());
    madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)pixels;
#endif
}

} // namespace

void BackingStoreSizer::Resized()
{
    if (pending_)
        return;
    pending_ = true;
    // A posted call of normal priority runs before the repaint, which Qt posts with low
    // priority; should the repaint come first, it has made the store and this finds it
    // sized.
    QMetaObject::invokeMethod(&window_, [this] { SizeNow(); }, Qt::QueuedConnection);
}

void BackingStoreSizer::SizeNow()
{
    pending_ = false;
    QBackingStore* store = window_.isWindow() ? window_.backingStore() : nullptr;
    if (store == nullptr || window_.size().isEmpty() || store->size() == window_.size())
        return;
    store->resize(window_.size());
    if (const auto* pixels = dynamic_cast<const QImage*>(store->paintDevice()); pixels != nullptr && !pixels->isNull())
        MapInPixels(*pixels);
}

} // namespace platform
