/*
 * Records canvas calls instead of drawing them. A drawing call is appended to the list of its kind
 * with the parts of the current state that its record holds, and the shared order list gets an
 * entry pointing at it, so the sequence across kinds can be followed. Pen, font, text colour,
 * origin and clip form one state that Save and Restore stack as a whole; the pen position and the
 * visible area lie outside it. Coordinates are recorded as passed, in logical units, whereas the
 * clip is held in page units. The queries at the end search what has been recorded so far.
 */
#include "core/drawing/recording_canvas.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace korimo {

CRecordingCanvas::CRecordingCanvas(CPoint origin)
{
    m_state.origin = origin;
}

void CRecordingCanvas::MoveTo(int x, int y)
{
    m_position = {x, y};
}

void CRecordingCanvas::LineTo(int x, int y)
{
    m_lines.push_back({m_position, {x, y}, m_state.pen, m_state.origin});
    // The record must be appended first: its index is taken as the list's new size minus one.
    Note(Kind::Line, m_lines.size() - 1);
    // The end point becomes the next start, so successive calls form a polyline after one MoveTo.
    m_position = {x, y};
}

void CRecordingCanvas::RectangleOutline(const CRect &rect)
{
    m_outlines.push_back({rect, m_state.pen, m_state.origin, m_state.clip});
    Note(Kind::Outline, m_outlines.size() - 1);
}

void CRecordingCanvas::Ellipse(const CRect &rect)
{
    m_ellipses.push_back({rect, m_state.pen, m_state.origin, m_state.clip});
    Note(Kind::Ellipse, m_ellipses.size() - 1);
}

void CRecordingCanvas::DrawText(std::string_view text, const CRect &rect, unsigned flags)
{
    m_texts.push_back({std::string(text), rect, flags, m_state.textColor, m_state.font,
                       m_state.origin, m_state.clip});
    Note(Kind::Text, m_texts.size() - 1);
}

int CRecordingCanvas::TextWidth(std::string_view text) const
{
    int width = 0;
    // Counts code points, not bytes, by skipping continuation bytes (10xxxxxx). With a font width
    // of 100, "A中" gives 100 + 200 = 300, although it is four bytes long.
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            width += m_state.font.width;
        else if ((byte & 0xC0) != 0x80) // lead byte of a multi-byte code point
            width += 2 * m_state.font.width;
    }
    return width;
}

void CRecordingCanvas::FillSolidRect(const CRect &rect, CColor color)
{
    m_fills.push_back({rect, color, m_state.origin, m_state.clip});
    Note(Kind::Fill, m_fills.size() - 1);
}

void CRecordingCanvas::SetPixel(int x, int y, CColor color)
{
    m_pixels.push_back({{x, y}, color, m_state.origin});
    Note(Kind::Pixel, m_pixels.size() - 1);
}

CPen CRecordingCanvas::SelectPen(const CPen &pen)
{
    return std::exchange(m_state.pen, pen);
}

CFont CRecordingCanvas::SelectFont(const CFont &font)
{
    return std::exchange(m_state.font, font);
}

CColor CRecordingCanvas::SetTextColor(CColor color)
{
    return std::exchange(m_state.textColor, color);
}

std::optional<CRect> CRecordingCanvas::VisibleArea() const
{
    if (!m_visibleArea)
        return std::nullopt;
    // The area is stored in page units, so adding the origin gives the logical rectangle for the
    // origin now in force.
    const CPoint o = m_state.origin;
    return CRect{m_visibleArea->left + o.x, m_visibleArea->top + o.y, m_visibleArea->right + o.x,
                 m_visibleArea->bottom + o.y};
}

void CRecordingCanvas::SetWindowOrg(CPoint origin)
{
    m_state.origin = origin;
    m_origins.push_back(origin);
    Note(Kind::Origin, m_origins.size() - 1);
}

void CRecordingCanvas::IntersectClipRect(const CRect &rect)
{
    // Subtracting the origin fixes the clip to the page, so a later SetWindowOrg does not move it.
    // A left edge of 500 under origin 200 is kept as 300.
    const CPoint o = m_state.origin;
    CRect page{rect.left - o.x, rect.top - o.y, rect.right - o.x, rect.bottom - o.y};
    if (m_state.clip) {
        page.left = std::max(page.left, m_state.clip->left);
        page.top = std::max(page.top, m_state.clip->top);
        page.right = std::min(page.right, m_state.clip->right);
        page.bottom = std::min(page.bottom, m_state.clip->bottom);
    }
    m_state.clip = page;
}

void CRecordingCanvas::Save()
{
    m_saved.push_back(m_state);
}

void CRecordingCanvas::Restore()
{
    // A Restore without a matching Save leaves the state as it is.
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

std::vector<CRecordingCanvas::Line> CRecordingCanvas::LinesWithPen(const CPen &pen) const
{
    std::vector<Line> found;
    std::copy_if(m_lines.begin(), m_lines.end(), std::back_inserter(found),
                 [&](const Line &line) { return line.pen == pen; });
    return found;
}

const CRecordingCanvas::Text *CRecordingCanvas::FindText(std::string_view text) const
{
    const auto it =
        std::find_if(m_texts.begin(), m_texts.end(), [&](const Text &t) { return t.text == text; });
    // The pointer refers into m_texts, so a later DrawText or Clear can invalidate it.
    return it == m_texts.end() ? nullptr : &*it;
}

std::vector<CRecordingCanvas::Text> CRecordingCanvas::TextsIn(const CRect &rect) const
{
    std::vector<Text> found;
    std::copy_if(m_texts.begin(), m_texts.end(), std::back_inserter(found), [&](const Text &t) {
        // Shared edges count as inside. The comparison uses logical coordinates and ignores the
        // origin each text was drawn under.
        return t.rect.left >= rect.left && t.rect.right <= rect.right && t.rect.top >= rect.top &&
               t.rect.bottom <= rect.bottom;
    });
    return found;
}

bool CRecordingCanvas::HasLine(CPoint from, CPoint to) const
{
    return std::any_of(m_lines.begin(), m_lines.end(), [&](const Line &line) {
        return (line.from == from && line.to == to) || (line.from == to && line.to == from);
    });
}

void CRecordingCanvas::Clear()
{
    // The order list holds indexes into the other lists, so they have to be emptied together.
    m_lines.clear();
    m_outlines.clear();
    m_ellipses.clear();
    m_texts.clear();
    m_fills.clear();
    m_pixels.clear();
    m_origins.clear();
    m_order.clear();
}

} // namespace korimo
