#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korimo {

// The drawing surface every drawing is written against, in the manner of a device
// context: logical integer coordinates (2000 to the inch, y down), a current pen,
// font and text colour, and a window origin that maps a logical point onto the page.

inline constexpr int kLogicalUnitsPerInch = 2000;

struct CPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const CPoint &) const = default;
};

struct CRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const CRect &) const = default;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

struct CColor
{
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const CColor &) const = default;
};

inline constexpr CColor kBlack{0, 0, 0};
inline constexpr CColor kWhite{255, 255, 255};

enum class PenStyle { Solid, Dot, DashDot };

// Width in logical units; 0 means one device pixel whatever the mapping.
struct CPen
{
    PenStyle style = PenStyle::Solid;
    int width = 0;
    CColor color = kBlack;
    bool operator==(const CPen &) const = default;
};

// Height and average character width in logical units; full-width (CJK) glyphs are
// about twice the average width.
struct CFont
{
    std::string face;
    int height = 0;
    int width = 0;
    int weight = 400;
    bool operator==(const CFont &) const = default;
};

// Text layout flags; the values are those of the classic DrawText flags so that
// combinations read the same (centre + vcentre + single line = 0x25).
enum TextFlag : unsigned {
    kTextLeft = 0x00,
    kTextCenter = 0x01,
    kTextRight = 0x02,
    kTextVCenter = 0x04,
    kTextBottom = 0x08,
    kTextWordBreak = 0x10,
    kTextSingleLine = 0x20,
};

inline constexpr unsigned kTextCell = kTextCenter | kTextVCenter | kTextSingleLine;

class CCanvas
{
public:
    virtual ~CCanvas() = default;

    // Current position and a stroke with the current pen from it; the end point
    // becomes the current position.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    // Outline with the current pen, not filled.
    virtual void RectangleOutline(const CRect &rect) = 0;
    // Outlined with the current pen, filled with the white default brush.
    virtual void Ellipse(const CRect &rect) = 0;
    // Text laid out in rect by flags, opaque on white, clipped to rect, in the current
    // font and text colour. Without kTextSingleLine, kTextWordBreak wraps at the width.
    virtual void DrawText(std::string_view text, const CRect &rect, unsigned flags) = 0;
    // Width of text on one line in the current font, logical units; never negative.
    virtual int TextWidth(std::string_view text) const = 0;
    // Solid fill including the left and top edges, excluding the right and bottom.
    virtual void FillSolidRect(const CRect &rect, CColor color) = 0;
    // Sets the one device pixel onto which the logical point maps.
    virtual void SetPixel(int x, int y, CColor color) = 0;

    virtual CPen SelectPen(const CPen &pen) = 0;     // returns the previous pen
    virtual CFont SelectFont(const CFont &font) = 0; // returns the previous font
    virtual CColor SetTextColor(CColor color) = 0;   // returns the previous colour

    // The logical point that maps onto the page's mapping origin.
    virtual CPoint GetWindowOrg() const = 0;
    virtual void SetWindowOrg(CPoint origin) = 0;

    // Narrows the clip to rect (logical, at the current origin) until the Restore of
    // the enclosing Save; nothing drawn outside it reaches the page.
    virtual void IntersectClipRect(const CRect &rect) = 0;

    // Saves and restores pen, font, text colour, window origin and clip.
    virtual void Save() = 0;
    virtual void Restore() = 0;

    // The logical rectangle (at the current origin) outside which nothing drawn can
    // reach the device: the exposed part of a window, the page, the clip. Drawings skip
    // whatever lies wholly outside it before measuring its texts. None: unknown, draw all.
    virtual std::optional<CRect> VisibleArea() const { return std::nullopt; }

protected:
    // Copying only through a concrete canvas, never by slicing.
    CCanvas() = default;
    CCanvas(const CCanvas &) = default;
    CCanvas &operator=(const CCanvas &) = default;
};

// Selects a pen for a scope and puts the previous one back.
class CPenScope
{
public:
    CPenScope(CCanvas &canvas, const CPen &pen)
        : m_canvas(canvas), m_previous(canvas.SelectPen(pen))
    {
    }
    ~CPenScope() { m_canvas.SelectPen(m_previous); }
    CPenScope(const CPenScope &) = delete;
    CPenScope &operator=(const CPenScope &) = delete;

private:
    CCanvas &m_canvas;
    CPen m_previous;
};

} // namespace korimo
