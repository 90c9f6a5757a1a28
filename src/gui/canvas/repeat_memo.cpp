#include "gui/canvas/repeat_memo.h"

#include <QPaintEngine>

#include <algorithm>
#include <cstring>
#include <functional>

namespace korimo {

namespace {

// Pixels kept for recorded calls of one canvas; beyond this calls are drawn.
constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
// The frame of a region a call must leave alone (pixels).
constexpr int kMarginCheck = 2;
// A key is recorded from its eighth call on: a node is drawn once for each of its
// works, and recording costs more than a few draws.
constexpr int kRecordAtCall = 8;
// Misses in a row after which recording backs off, and the longest pause.
constexpr int kMissesBeforePause = 2;
constexpr int kLongestPause = 256;
// Keys kept before they are all forgotten (a page of a million works).
constexpr std::size_t kMaxCountedKeys = std::size_t{1} << 20;
// Larger calls (long labels at a high zoom) cost more to compare than to draw.
constexpr int kMaxRegionPixels = 256 * 256;

} // namespace

CRepeatMemo::CRepeatMemo(QPainter &painter)
{
    QPaintDevice *device = painter.device();
    const QPaintEngine *engine = painter.paintEngine();
    if (!device || !engine || device->devType() != QInternal::Image ||
        engine->type() != QPaintEngine::Raster)
        return;
    auto *image = static_cast<QImage *>(device);
    // Device pixels must be image pixels, and the pixels read must be those painted.
    if (image->devicePixelRatio() != 1.0 || !image->isDetached() || image->depth() % 8 != 0)
        return;
    m_pImage = image;
    m_nBytesPerPixel = image->depth() / 8;
}

void CRepeatMemo::Copy(const QRect &region, std::vector<uchar> &to) const
{
    const auto rowBytes = static_cast<std::size_t>(region.width() * m_nBytesPerPixel);
    to.resize(rowBytes * static_cast<std::size_t>(region.height()));
    uchar *out = to.data();
    for (int y = region.top(); y <= region.bottom(); ++y, out += rowBytes)
        std::memcpy(out, m_pImage->constScanLine(y) + region.left() * m_nBytesPerPixel, rowBytes);
}

bool CRepeatMemo::Holds(const QRect &region, const std::vector<uchar> &pixels) const
{
    const auto rowBytes = static_cast<std::size_t>(region.width() * m_nBytesPerPixel);
    const uchar *in = pixels.data();
    for (int y = region.top(); y <= region.bottom(); ++y, in += rowBytes)
        if (std::memcmp(in, m_pImage->constScanLine(y) + region.left() * m_nBytesPerPixel,
                        rowBytes) != 0)
            return false;
    return true;
}

void CRepeatMemo::Put(const QRect &region, const std::vector<uchar> &pixels)
{
    const auto rowBytes = static_cast<std::size_t>(region.width() * m_nBytesPerPixel);
    const uchar *in = pixels.data();
    // constScanLine: the painter paints into this very buffer, which must not detach.
    for (int y = region.top(); y <= region.bottom(); ++y, in += rowBytes)
        std::memcpy(const_cast<uchar *>(m_pImage->constScanLine(y)) +
                        region.left() * m_nBytesPerPixel,
                    in, rowBytes);
}

bool CRepeatMemo::MarginChanged(const Entry &entry) const
{
    const QRect &region = entry.region;
    const int rowBytes = region.width() * m_nBytesPerPixel;
    const int sideBytes = kMarginCheck * m_nBytesPerPixel;
    for (int row = 0; row < region.height(); ++row) {
        const std::size_t start =
            static_cast<std::size_t>(row) * static_cast<std::size_t>(rowBytes);
        const bool wholeRow = row < kMarginCheck || row >= region.height() - kMarginCheck;
        const auto differs = [&](int from, int bytes) {
            return std::memcmp(entry.before.data() + start + from,
                               entry.after.data() + start + from,
                               static_cast<std::size_t>(bytes)) != 0;
        };
        if (wholeRow ? differs(0, rowBytes)
                     : differs(0, sideBytes) || differs(rowBytes - sideBytes, sideBytes))
            return true;
    }
    return false;
}

bool CRepeatMemo::Begin(std::string_view key, const QRect &wanted)
{
    m_pRecording = nullptr;
    if (!m_pImage)
        return false;
    const QRect region = wanted & m_pImage->rect();
    if (region.width() <= 2 * kMarginCheck || region.height() <= 2 * kMarginCheck ||
        region.width() * region.height() > kMaxRegionPixels)
        return false;
    if (m_slots.size() >= kMaxCountedKeys) {
        m_slots.clear();
        m_nBytes = 0;
    }
    Slot &slot = m_slots[std::hash<std::string_view>{}(key)];
    if (slot.pEntry) {
        Entry &entry = *slot.pEntry;
        if (entry.strKey != key || entry.bUnsafe || entry.region != region)
            return false;
        if (entry.nSkip > 0) {
            --entry.nSkip;
            return false;
        }
        if (!entry.bStale && Holds(region, entry.before)) {
            Put(region, entry.after);
            entry.nMisses = 0;
            return true;
        }
        if (!entry.bStale && ++entry.nMisses >= kMissesBeforePause) {
            entry.nSkip = std::min(kLongestPause, 1 << std::min(entry.nMisses, 8));
            entry.bStale = true;
            return false;
        }
        entry.bStale = false;
        Copy(region, entry.before);
        m_pRecording = &entry;
        return false;
    }
    if (++slot.nCalls < kRecordAtCall)
        return false;
    const std::size_t bytes = 2 * static_cast<std::size_t>(region.width()) *
                              static_cast<std::size_t>(region.height()) *
                              static_cast<std::size_t>(m_nBytesPerPixel);
    if (m_nBytes + bytes > kMaxBytes)
        return false;
    m_nBytes += bytes;
    slot.pEntry = std::make_unique<Entry>();
    Entry &entry = *slot.pEntry;
    entry.strKey = key;
    entry.region = region;
    Copy(region, entry.before);
    m_pRecording = &entry;
    return false;
}

void CRepeatMemo::End()
{
    if (!m_pRecording)
        return;
    Entry &entry = *m_pRecording;
    m_pRecording = nullptr;
    Copy(entry.region, entry.after);
    if (MarginChanged(entry)) {
        entry.bUnsafe = true;
        entry.before = {};
        entry.after = {};
    }
}

} // namespace korimo
