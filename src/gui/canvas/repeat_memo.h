#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <cstddef>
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
    explicit CRepeatMemo(QPainter &painter);

    bool Enabled() const { return m_pImage != nullptr; }

    // Starts a call of key whose pixels all lie inside region (device pixels, with a
    // margin the call does not reach). True when the call's result was put back:
    // nothing is left to draw. Otherwise the caller draws and then calls End.
    bool Begin(std::string_view key, const QRect &region);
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
    };

    void Copy(const QRect &region, std::vector<uchar> &to) const;
    bool Holds(const QRect &region, const std::vector<uchar> &pixels) const;
    void Put(const QRect &region, const std::vector<uchar> &pixels);
    bool MarginChanged(const Entry &entry) const;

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
    std::size_t m_nBytes = 0;
};

} // namespace korimo
