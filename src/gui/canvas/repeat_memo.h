#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace korimo {

// Puts back the pixels of a drawing call repeated with the same arguments and state
// instead of drawing it again. A chart draws the same node (circle and number) at
// the same place thousands of times per paint. Such a call changes nothing outside
// its region, and what it leaves there depends only on what was there before and on
// its key (the arguments and every piece of painter state it reads). So when the
// region holds exactly the pixels it held before the call was last drawn, the
// pixels that call left are the call's result, byte for byte.
//
// Works on images drawn by the raster engine, where the pixels can be read; on
// other devices every call is drawn.
class CRepeatMemo
{
public:
    // The pixels of the region a call's result depends on.
    enum class Reads {
        // All of them, the frame included.
        Region,
        // Only those inside the frame: the call is clipped there (a text in its cell).
        InsideFrame,
        // Aliased opaque shapes (a filled circle): every pixel is either left alone or
        // set to a colour of the call's own, the same each time. A pixel seen changed
        // is set, one seen with two different values and left is left, and only the
        // others must hold the value recorded, so that arrows of changing colours
        // beside a node or numbers inside it that the circle covers do not count.
        // Pixels on 4 bytes only; others are treated as Region.
        OwnShape,
    };
    // The frame of a region, in pixels, that a call must leave alone.
    static constexpr int kFrame = 2;

    explicit CRepeatMemo(QPainter &painter);

    bool Enabled() const { return m_pImage != nullptr; }

    // Starts a call of key whose pixels all lie inside region (device pixels, with a
    // frame of kFrame pixels the call does not reach). True when the call's result
    // was put back: nothing is left to draw. Otherwise the caller draws and then
    // calls End.
    bool Begin(std::string_view key, const QRect &region, Reads reads = Reads::Region);
    void End();

private:
    struct Entry
    {
        std::string strKey;
        QRect region;
        std::vector<uchar> before;
        std::vector<uchar> after;
        bool bUnsafe = false; // the call drew on the margin: never put back
        // Calls whose region keeps changing (a node that new arrows keep reaching)
        // are recorded less and less often: recording costs two copies.
        int nMisses = 0;     // since the last hit
        int nSkip = 0;       // calls left to draw without recording
        bool bStale = false; // before is too old to match: record at the next call
        Reads reads = Reads::Region;
        // OwnShape, per pixel: all ones where the pixel must hold the value in after,
        // and where the call sets it; zero elsewhere. Empty before the first record.
        std::vector<std::uint32_t> mustHold;
        std::vector<std::uint32_t> sets;
        // The same as runs along the rows: what is compared and what is put back.
        struct Run
        {
            int nRow;
            int nFrom;
            int nCount;
        };
        std::vector<Run> holdRuns;
        std::vector<Run> setRuns;
    };

    void Copy(const QRect &region, std::vector<uchar> &to) const;
    // Compare and copy back the pixels of region but a frame of inset pixels.
    bool Holds(const QRect &region, const std::vector<uchar> &pixels, int inset) const;
    void Put(const QRect &region, const std::vector<uchar> &pixels, int inset);
    bool Matches(const Entry &entry) const;
    void PutBack(const Entry &entry);
    bool MarginChanged(const Entry &entry) const;
    bool HoldsOwnShape(const Entry &entry) const;
    void PutOwnShape(const Entry &entry);
    // Learns from a recorded call which pixels it sets and which it leaves; false
    // when what it did contradicts what it did before.
    bool LearnOwnShape(Entry &entry);
    static std::vector<Entry::Run> RunsOf(const std::vector<std::uint32_t> &mask, int width);

    QImage *m_pImage = nullptr;
    int m_nBytesPerPixel = 0;
    // Per hash of a key: how often it was drawn, and its record from the
    // eighth time on (most calls are not repeated).
    struct Slot
    {
        int nCalls = 0;
        std::unique_ptr<Entry> pEntry;
    };
    std::unordered_map<std::size_t, Slot> m_slots;
    Entry *m_pRecording = nullptr;
    std::vector<uchar> m_previousAfter; // of the entry being recorded
    std::size_t m_nBytes = 0;
};

} // namespace korimo
