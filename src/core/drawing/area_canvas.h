#pragma once

#include "core/drawing/canvas.h"

#include <cstdint>
#include <vector>

namespace korimo {

// A canvas in front of another that passes on only the strokes, shapes and texts
// whose ink can meet an area, and everything else (pixels, pens, fonts, origin, clip,
// measures) as it is. A drawing that sends many parts of which few are in sight
// draws through it so that each part outside is dropped whole, before the device
// spends anything on it.
class CAreaCanvas final : public CCanvas
{
public:
    // area is logical at the canvas's current origin and moves with the origin; none
    // passes everything on.
    CAreaCanvas(CCanvas &inner, const std::optional<CRect> &area);

    // Whether ink inside the box (logical, at the current origin, edges included)
    // can meet the area: pens up to kReach wide and device rounding are allowed for.
    bool Shows(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) const;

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
    CPoint GetWindowOrg() const override;
    void SetWindowOrg(CPoint origin) override;
    void IntersectClipRect(const CRect &rect) override;
    void Save() override;
    void Restore() override;
    std::optional<CRect> VisibleArea() const override;

    // Beyond the area's edge by this much, a part still counts as meeting it.
    static constexpr int kReach = 200;

private:
    bool showsRect(const CRect &rect) const;

    CCanvas &m_inner;
    std::optional<CRect> m_area; // at the origin the canvas had when made
    CPoint m_areaOrigin;
    CPoint m_origin;
    std::vector<CPoint> m_savedOrigins;
    CPoint m_position;
};

} // namespace korimo
