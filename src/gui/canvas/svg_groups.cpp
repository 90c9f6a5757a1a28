#include "gui/canvas/svg_groups.h"

#include <cstddef>
#include <vector>

namespace korimo {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t';
}

// An opening "<g" tag: "<g" followed by white space or the tag's end.
bool opensGroup(const QByteArray &svg, qsizetype at)
{
    if (!svg.mid(at, 2).startsWith("<g"))
        return false;
    const qsizetype next = at + 2;
    return next < svg.size() && (isSpace(svg[next]) || svg[next] == '>');
}

} // namespace

QByteArray WithoutEmptyGroups(const QByteArray &svg)
{
    QByteArray out;
    out.reserve(svg.size());
    // For every open group: where its tag starts in out, and where its content starts.
    struct OpenGroup
    {
        qsizetype tagStart;
        qsizetype contentStart;
    };
    std::vector<OpenGroup> open;
    qsizetype pos = 0;
    while (pos < svg.size()) {
        if (svg[pos] == '<' && opensGroup(svg, pos)) {
            const qsizetype end = svg.indexOf('>', pos);
            if (end < 0)
                break;
            const bool selfClosing = svg[end - 1] == '/';
            const qsizetype tagStart = out.size();
            out.append(svg.constData() + pos, end + 1 - pos);
            if (!selfClosing)
                open.push_back({tagStart, out.size()});
            pos = end + 1;
            continue;
        }
        if (svg[pos] == '<' && svg.mid(pos, 4) == "</g>" && !open.empty()) {
            const OpenGroup group = open.back();
            open.pop_back();
            bool empty = true;
            for (qsizetype i = group.contentStart; i < out.size() && empty; ++i)
                empty = isSpace(out[i]);
            if (empty)
                out.truncate(group.tagStart);
            else
                out.append("</g>");
            pos += 4;
            continue;
        }
        // Everything up to the next tag goes over as it is.
        qsizetype next = svg.indexOf('<', pos + 1);
        if (next < 0)
            next = svg.size();
        out.append(svg.constData() + pos, next - pos);
        pos = next;
    }
    // Whatever could not be parsed is kept as it was.
    if (pos < svg.size())
        out.append(svg.constData() + pos, svg.size() - pos);
    return out;
}

} // namespace korimo
