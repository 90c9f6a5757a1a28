#pragma once

#include "core/drawing/canvas.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace korimo {

// A canvas that draws nothing and keeps every call with its exact numbers and the
// state it ran under, so a test can ask for "the ellipse at ..." or "the lines drawn
// with the red pen". Text width is deterministic: the font's width per ASCII code
// point and twice that per other code point.
class CRecordingCanvas final : public CCanvas
{
public:
    enum class Kind { Line, Outline, Ellipse, Text, Fill, Pixel, Origin };

    struct Line
    {
        CPoint from;
        CPoint to;
        CPen pen;
        CPoint origin;
    };
    // The clip in effect, in page coordinates (logical minus origin); none when the
    // drawing is not clipped.
    using Clip = std::optional<CRect>;

    struct Shape // outline or ellipse
    {
        CRect rect;
        CPen pen;
        CPoint origin;
        Clip clip;
    };
    struct Text
    {
        std::string text;
        CRect rect;
        unsigned flags = 0;
        CColor color;
        CFont font;
        CPoint origin;
        Clip clip;
    };
    struct Fill
    {
        CRect rect;
        CColor color;
        CPoint origin;
        Clip clip;
    };
    struct Pixel
    {
        CPoint at;
        CColor color;
        CPoint origin;
    };
    struct Entry // one call in drawing order: its kind and index in that kind's list
    {
        Kind kind;
        std::size_t index;
    };

    CRecordingCanvas() = default;
    explicit CRecordingCanvas(CPoint origin);

    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void RectangleOutline(const CRect &rect) override;
    void Ellipse(const CRect &rect) override;
    void DrawText(std::string_view text, const CRect &rect, unsigned flags) override;
    int TextWidth(std::string_view text) const override;
    void FillSolidRect(const CRect &rect, CColor color) override;
    void SetPixel(int x, int y, CColor color) override;
    CPen SelectPen(const CPen &pen) override;
    CFont SelectFont(const CFont &font) override;
    CColor SetTextColor(CColor color) override;
    CPoint GetWindowOrg() const override { return m_state.origin; }
    void SetWindowOrg(CPoint origin) override;
    void IntersectClipRect(const CRect &rect) override;
    void Save() override;
    void Restore() override;
    std::optional<CRect> VisibleArea() const override;

    // The area a drawing may skip what lies outside of, in page coordinates (logical
    // minus origin), as a window's exposed rectangle would be; none by default, so
    // that every call is recorded.
    void SetVisibleArea(Clip area) { m_visibleArea = area; }

    const std::vector<Line> &Lines() const { return m_lines; }
    const std::vector<Shape> &Outlines() const { return m_outlines; }
    const std::vector<Shape> &Ellipses() const { return m_ellipses; }
    const std::vector<Text> &Texts() const { return m_texts; }
    const std::vector<Fill> &Fills() const { return m_fills; }
    const std::vector<Pixel> &Pixels() const { return m_pixels; }
    const std::vector<CPoint> &Origins() const { return m_origins; } // each SetWindowOrg
    const std::vector<Entry> &Order() const { return m_order; }

    // Queries that tests use most.
    std::vector<Line> LinesWithPen(const CPen &pen) const;
    const Text *FindText(std::string_view text) const;  // first with that text
    std::vector<Text> TextsIn(const CRect &rect) const; // whose rect lies inside rect
    bool HasLine(CPoint from, CPoint to) const;         // either direction

    CPen CurrentPen() const { return m_state.pen; }
    CFont CurrentFont() const { return m_state.font; }
    CColor CurrentTextColor() const { return m_state.textColor; }
    Clip CurrentClip() const { return m_state.clip; }
    std::size_t SavedDepth() const { return m_saved.size(); }

    void Clear(); // forgets the calls, keeps the state

private:
    struct State
    {
        CPen pen;
        CFont font;
        CColor textColor = kBlack;
        CPoint origin;
        Clip clip;
    };
    void Note(Kind kind, std::size_t index) { m_order.push_back({kind, index}); }

    State m_state;
    Clip m_visibleArea;
    std::vector<State> m_saved;
    CPoint m_position;
    std::vector<Line> m_lines;
    std::vector<Shape> m_outlines;
    std::vector<Shape> m_ellipses;
    std::vector<Text> m_texts;
    std::vector<Fill> m_fills;
    std::vector<Pixel> m_pixels;
    std::vector<CPoint> m_origins;
    std::vector<Entry> m_order;
};

} // namespace korimo
