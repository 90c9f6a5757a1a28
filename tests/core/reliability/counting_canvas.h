/*
 * Counts drawing calls instead of storing them, so memory does not grow with the number of shapes
 * drawn. Pen, font, text colour and window origin are still kept, because the select calls must
 * hand back the previous value for the caller to put back later. Save and Restore stack that state
 * and, like the select calls, leave the count alone.
 */
#pragma once

#include "core/drawing/canvas.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace korimo {

// A canvas that keeps nothing but counts, for drawings too large to record.
class CCountingCanvas final : public CCanvas
{
public:
    std::size_t calls() const { return m_nCalls; }

    void MoveTo(int, int) override { ++m_nCalls; }
    void LineTo(int, int) override { ++m_nCalls; }
    void RectangleOutline(const CRect &) override { ++m_nCalls; }
    void Ellipse(const CRect &) override { ++m_nCalls; }
    void DrawText(std::string_view, const CRect &, unsigned) override { ++m_nCalls; }
    int TextWidth(std::string_view text) const override
    {
        // The width is 120 per byte, not per character: "W12" gives 360, and a character of
        // several bytes counts several times.
        return static_cast<int>(text.size()) * 120;
    }
    void FillSolidRect(const CRect &, CColor) override { ++m_nCalls; }
    void SetPixel(int, int, CColor) override { ++m_nCalls; }
    CPen SelectPen(const CPen &pen) override { return exchange(m_state.pen, pen); }
    CFont SelectFont(const CFont &font) override { return exchange(m_state.font, font); }
    CColor SetTextColor(CColor color) override { return exchange(m_state.textColor, color); }
    CPoint GetWindowOrg() const override { return m_state.origin; }
    void SetWindowOrg(CPoint origin) override { m_state.origin = origin; }
    void IntersectClipRect(const CRect &) override { ++m_nCalls; }
    void Save() override { m_saved.push_back(m_state); }
    void Restore() override
    {
        // A Restore without a matching Save leaves the state as it is, since back() on an empty
        // vector is undefined.
        if (!m_saved.empty()) {
            m_state = m_saved.back();
            m_saved.pop_back();
        }
    }

private:
    struct State
    {
        CPen pen;
        CFont font;
        CColor textColor;
        CPoint origin;
    };

    template <typename T> static T exchange(T &slot, const T &value)
    {
        T previous = slot;
        slot = value;
        return previous;
    }

    std::size_t m_nCalls = 0;
    State m_state;
    std::vector<State> m_saved;
};

} // namespace korimo
