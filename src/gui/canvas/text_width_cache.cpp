#include "gui/canvas/text_width_cache.h"

#include <QFontMetricsF>
#include <QString>

#include <string>
#include <unordered_map>

namespace korimo {

namespace {

// Enough for the names of a large window at every zoom; beyond it the widths are
// forgotten and measured again.
constexpr std::size_t kMaxWidths = 1 << 16;

// The font's fields, then the text: fonts that draw alike measure alike.
void makeKey(std::string &key, const CFont &font, std::string_view text)
{
    key.clear();
    key += font.face;
    key += '\0';
    for (const int field : {font.height, font.width, font.weight})
        key.append(reinterpret_cast<const char *>(&field), sizeof field);
    key += text;
}

} // namespace

int MeasuredTextWidth(const CFont &font, const QFont &qfont, std::string_view text)
{
    static std::unordered_map<std::string, int> widths;
    static std::string key;
    makeKey(key, font, text);
    if (const auto found = widths.find(key); found != widths.end())
        return found->second;
    const QFontMetricsF metrics(qfont);
    const int width = static_cast<int>(metrics.horizontalAdvance(
        QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    if (widths.size() >= kMaxWidths)
        widths.clear();
    widths.emplace(key, width);
    return width;
}

} // namespace korimo
