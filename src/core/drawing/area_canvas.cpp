#include "core/drawing/area_canvas.h"

#include <algorithm>

namespace korimo {

CAreaCanvas::CAreaCanvas(CCanvas &inner, const std::optional<CRect> &area)
    : m_inner(inner), m_area(area), m_areaOrigin(inner.GetWindowOrg()), m_origin(m_areaOrigin)
{
}

bool CAreaCanvas::Shows(std::int64_t left, std::int64_t top, std::int64_t right,
                        std::int64_t bottom) const
{
    if (!m_area)
        return true;
    // The area where the origin is now: a logical point p lies at p - origin on the page.
    const std::int64_t dx = std::int64_t{m_origin.x} - m_areaOrigin.x;
    const std::int64_t dy = std::int64_t{m_origin.y} - m_areaOrigin.y;
    return std::max(left, right) + kReach >= m_area->left + dx &&
           std::min(left, right) - kReach <= m_area->right + dx &&
           std::max(top, bottom) + kReach >= m_area->top + dy &&
           std::min(top, bottom) - kReach <= m_area->bottom + dy;
}

bool CAreaCanvas::showsRect(const CRect &rect) const
{
    return Shows(rect.left, rect.top, rect.right, rect.bottom);
}

void CAreaCanvas::MoveTo(int x, int y)
{
    m_position = {x, y};
    m_inner.MoveTo(x, y);
}

void CAreaCanvas::LineTo(int x, int y)
{
    // A stroke that stays away only moves the pen, so the next one starts right.
    if (Shows(m_position.x, m_position.y, x, y))
        m_inner.LineTo(x, y);
    else
        m_inner.MoveTo(x, y);
    m_position = {x, y};
}

void CAreaCanvas::RectangleOutline(const CRect &rect)
{
    if (showsRect(rect))
        m_inner.RectangleOutline(rect);
}

void CAreaCanvas::Ellipse(const CRect &rect)
{
    if (showsRect(rect))
        m_inner.Ellipse(rect);
}

void CAreaCanvas::DrawText(std::string_view text, const CRect &rect, unsigned flags)
{
    if (showsRect(rect))
        m_inner.DrawText(text, rect, flags);
}

int CAreaCanvas::TextWidth(std::string_view text) const
{
    return m_inner.TextWidth(text);
}

void CAreaCanvas::FillSolidRect(const CRect &rect, CColor color)
{
    if (showsRect(rect))
        m_inner.FillSolidRect(rect, color);
}

void CAreaCanvas::SetPixel(int x, int y, CColor color)
{
    // Passed on wherever they lie: a vector device writes out even those off its page,
    // and the drawings already plot only the waves' visible stretch.
    m_inner.SetPixel(x, y, color);
}

CPen CAreaCanvas::SelectPen(const CPen &pen)
{
    return m_inner.SelectPen(pen);
}

CFont CAreaCanvas::SelectFont(const CFont &font)
{
    return m_inner.SelectFont(font);
}

CColor CAreaCanvas::SetTextColor(CColor color)
{
    return m_inner.SetTextColor(color);
}

CPoint CAreaCanvas::GetWindowOrg() const
{
    return m_inner.GetWindowOrg();
}

void CAreaCanvas::SetWindowOrg(CPoint origin)
{
    m_origin = origin;
    m_inner.SetWindowOrg(origin);
}

void CAreaCanvas::IntersectClipRect(const CRect &rect)
{
    m_inner.IntersectClipRect(rect);
}

void CAreaCanvas::Save()
{
    m_savedOrigins.push_back(m_origin);
    m_inner.Save();
}

void CAreaCanvas::Restore()
{
    if (!m_savedOrigins.empty()) {
        m_origin = m_savedOrigins.back();
        m_savedOrigins.pop_back();
    }
    m_inner.Restore();
}

std::optional<CRect> CAreaCanvas::VisibleArea() const
{
    return m_inner.VisibleArea();
}

} // namespace korimo
