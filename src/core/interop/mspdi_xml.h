#pragma once

#include <pugixml.hpp>

#include <string_view>

namespace korimo {

// Element look-ups by local name, so a file with the MS Project namespace as default,
// with a prefix, or with none at all reads the same.
namespace MspdiXml {

inline std::string_view localName(const pugi::xml_node &node)
{
    const std::string_view name = node.name();
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

inline pugi::xml_node child(const pugi::xml_node &node, std::string_view name)
{
    for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && localName(item) == name)
            return item;
    return pugi::xml_node();
}

inline std::string_view text(const pugi::xml_node &node, std::string_view name)
{
    return child(node, name).child_value();
}

// Calls visit(element) for each child element named name, in document order.
template <typename Visit>
void forEach(const pugi::xml_node &node, std::string_view name, Visit &&visit)
{
    for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && localName(item) == name)
            visit(item);
}

} // namespace MspdiXml

} // namespace korimo
