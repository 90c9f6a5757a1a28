/*
 * Makes a text fit for XML by letting TextCodec prepare it and then replacing control characters
 * in place.
 */
#include "core/interop/xml_text.h"

#include "core/model/text_codec.h"

namespace korimo {

std::string XmlText(std::string_view utf8)
{
    std::string text = TextCodec::displayText(utf8);
    for (char &c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Bytes of multi-byte characters are 0x80 or above, so they pass untouched.
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7F)
            c = '?';
    }
    return text;
}

} // namespace korimo
