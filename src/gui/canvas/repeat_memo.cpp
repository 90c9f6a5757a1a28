#include "gui/canvas/repeat_memo.h"

#include <QPaintEngine>

#include <algorithm>
#include <cstring>
#include <functional>

namespace korimo {

namespace {

// Pixels kept for recorded calls of one canvas; beyond this calls are drawn.
constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
constexpr int kMarginCheck = CRepeatMemo::kFrame;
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

bool CRepeatMemo::Holds(const QRect &region, const std::vector<uchar> &pixels, int inset) const
{
    const auto rowBytes = static_cast<std::size_t>(region.width() * m_nBytesPerPixel);
    const auto from = static_cast<std::size_t>(inset * m_nBytesPerPixel);
    const auto bytes = static_cast<std::size_t>((region.width() - 2 * inset) * m_nBytesPerPixel);
    const uchar *in = pixels.data() + static_cast<std::size_t>(inset) * rowBytes;
    for (int y = region.top() + inset; y <= region.bottom() - inset; ++y, in += rowBytes)
        if (std::memcmp(in + from,
                        m_pImage->constScanLine(y) + region.left() * m_nBytesPerPixel + from,
                        bytes) != 0)
            return false;
    return true;
}

void CRepeatMemo::Put(const QRect &region, const std::vector<uchar> &pixels, int inset)
{
    const auto rowBytes = static_cast<std::size_t>(region.width() * m_nBytesPerPixel);
    const auto from = static_cast<std::size_t>(inset * m_nBytesPerPixel);
    const auto bytes = static_cast<std::size_t>((region.width() - 2 * inset) * m_nBytesPerPixel);
    const uchar *in = pixels.data() + static_cast<std::size_t>(inset) * rowBytes;
    // constScanLine: the painter paints into this very buffer, which must not detach.
    for (int y = region.top() + inset; y <= region.bottom() - inset; ++y, in += rowBytes)
        std::memcpy(const_cast<uchar *>(m_pImage->constScanLine(y)) +
                        region.left() * m_nBytesPerPixel + from,
                    in + from, bytes);
}

namespace {

std::uint32_t pixelAt(const uchar *pixels, std::size_t index)
{
    std::uint32_t value = 0;
    std::memcpy(&value, pixels + 4 * index, 4);
    return value;
}

} // namespace

bool CRepeatMemo::HoldsOwnShape(const Entry &entry) const
{
    const QRect &region = entry.region;
    const auto width = static_cast<std::size_t>(region.width());
    for (const Entry::Run &run : entry.holdRuns)
        if (std::memcmp(m_pImage->constScanLine(region.top() + run.nRow) +
                            4 * (region.left() + run.nFrom),
                        entry.after.data() + 4 * (static_cast<std::size_t>(run.nRow) * width +
                                                  static_cast<std::size_t>(run.nFrom)),
                        4 * static_cast<std::size_t>(run.nCount)) != 0)
            return false;
    return true;
}

void CRepeatMemo::PutOwnShape(const Entry &entry)
{
    const QRect &region = entry.region;
    const auto width = static_cast<std::size_t>(region.width());
    for (const Entry::Run &run : entry.setRuns)
        std::memcpy(const_cast<uchar *>(m_pImage->constScanLine(region.top() + run.nRow)) +
                        4 * (region.left() + run.nFrom),
                    entry.after.data() + 4 * (static_cast<std::size_t>(run.nRow) * width +
                                              static_cast<std::size_t>(run.nFrom)),
                    4 * static_cast<std::size_t>(run.nCount));
}

std::vector<CRepeatMemo::Entry::Run> CRepeatMemo::RunsOf(const std::vector<std::uint32_t> &mask,
                                                         int width)
{
    std::vector<Entry::Run> runs;
    const auto w = static_cast<std::size_t>(width);
    for (std::size_t start = 0; start < mask.size(); start += w) {
        const int row = static_cast<int>(start / w);
        for (int x = 0; x < width;) {
            if (mask[start + static_cast<std::size_t>(x)] == 0) {
                ++x;
                continue;
            }
            int end = x;
            while (end < width && mask[start + static_cast<std::size_t>(end)] != 0)
                ++end;
            runs.push_back({row, x, end - x});
            x = end;
        }
    }
    return runs;
}

bool CRepeatMemo::LearnOwnShape(Entry &entry)
{
    const std::size_t count = entry.after.size() / 4;
    constexpr std::uint32_t kAll = ~std::uint32_t{0};
    if (entry.sets.empty()) {
        entry.sets.resize(count);
        entry.mustHold.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const bool changed = pixelAt(entry.before.data(), i) != pixelAt(entry.after.data(), i);
            entry.sets[i] = changed ? kAll : 0;
            entry.mustHold[i] = changed ? 0 : kAll;
        }
        return true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t before = pixelAt(entry.before.data(), i);
        const std::uint32_t after = pixelAt(entry.after.data(), i);
        const std::uint32_t last = pixelAt(m_previousAfter.data(), i);
        const bool set = entry.sets[i] != 0;
        const bool unknown = entry.mustHold[i] != 0; // set to or left at last
        if (before != after) {
            // Set now: it must have been set before, to the same colour.
            if ((!set && !unknown) || last != after)
                return false;
            entry.sets[i] = kAll;
            entry.mustHold[i] = 0;
        } else if (set) {
            if (last != after)
                return false;
        } else if (unknown && last != after) {
            entry.mustHold[i] = 0; // two values, both left: the call leaves it
        }
    }
    return true;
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

bool CRepeatMemo::Begin(std::string_view key, const QRect &wanted, Reads reads)
{
    m_pRecording = nullptr;
    if (!m_pImage)
        return false;
    const QRect region = wanted & m_pImage->rect();
    if (region.width() <= 2 * kMarginCheck || region.height() <= 2 * kMarginCheck ||
        region.width() * region.height() > kMaxRegionPixels)
        return false;
    if (reads == Reads::OwnShape && m_nBytesPerPixel != 4)
        reads = Reads::Region;
    if (m_slots.size() >= kMaxCountedKeys) {
        m_slots.clear();
        m_nBytes = 0;
    }
    Slot &slot = m_slots[std::hash<std::string_view>{}(key)];
    if (slot.pEntry) {
        Entry &entry = *slot.pEntry;
        if (entry.strKey != key || entry.bUnsafe || entry.region != region || entry.reads != reads)
            return false;
        if (entry.nSkip > 0) {
            --entry.nSkip;
            return false;
        }
        if (!entry.bStale && Matches(entry)) {
            PutBack(entry);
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
    const auto pixels =
        static_cast<std::size_t>(region.width()) * static_cast<std::size_t>(region.height());
    const std::size_t bytes = 2 * pixels * static_cast<std::size_t>(m_nBytesPerPixel) +
                              (reads == Reads::OwnShape ? 2 * pixels * 4 : 0);
    if (m_nBytes + bytes > kMaxBytes)
        return false;
    m_nBytes += bytes;
    slot.pEntry = std::make_unique<Entry>();
    Entry &entry = *slot.pEntry;
    entry.strKey = key;
    entry.region = region;
    entry.reads = reads;
    Copy(region, entry.before);
    m_pRecording = &entry;
    return false;
}

bool CRepeatMemo::Matches(const Entry &entry) const
{
    switch (entry.reads) {
    case Reads::Region:
        return Holds(entry.region, entry.before, 0);
    case Reads::InsideFrame:
        return Holds(entry.region, entry.before, kMarginCheck);
    case Reads::OwnShape:
        return !entry.sets.empty() && HoldsOwnShape(entry);
    }
    return false;
}

void CRepeatMemo::PutBack(const Entry &entry)
{
    switch (entry.reads) {
    case Reads::Region:
        Put(entry.region, entry.after, 0);
        break;
    case Reads::InsideFrame:
        Put(entry.region, entry.after, kMarginCheck);
        break;
    case Reads::OwnShape:
        PutOwnShape(entry);
        break;
    }
}

void CRepeatMemo::End()
{
    if (!m_pRecording)
        return;
    Entry &entry = *m_pRecording;
    m_pRecording = nullptr;
    if (entry.reads == Reads::OwnShape)
        std::swap(entry.after, m_previousAfter);
    Copy(entry.region, entry.after);
    bool safe = !MarginChanged(entry);
    if (safe && entry.reads == Reads::OwnShape) {
        safe = LearnOwnShape(entry);
        if (safe) {
            entry.holdRuns = RunsOf(entry.mustHold, entry.region.width());
            entry.setRuns = RunsOf(entry.sets, entry.region.width());
        }
    }
    if (!safe) {
        entry.bUnsafe = true; // never put back: its pixels are freed
        entry.before = {};
        entry.after = {};
        entry.mustHold = {};
        entry.sets = {};
        entry.holdRuns = {};
        entry.setRuns = {};
    }
}

} // namespace korimo
