#pragma once
// A small, defensive XML reader for device descriptions, SOAP answers and
// event messages: elements (by local name, namespace prefixes dropped),
// their character data with the predefined and numeric entities decoded,
// comments, processing instructions, CDATA and a DOCTYPE without an
// internal subset. Attributes are read over and dropped. Depth, element
// count and size are capped; anything malformed gives nothing. OS-free.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace upnp {

inline constexpr std::size_t kMaxXmlDepth = 32;
inline constexpr std::size_t kMaxXmlElements = 4096;

struct XmlElement {
    std::string name;  // local name
    std::string text;  // character data directly inside, trimmed
    std::vector<XmlElement> children;

    // The first child of that local name (exact case), or none.
    const XmlElement* Child(std::string_view childName) const;
    // The text of that child; empty when it is absent.
    std::string ChildText(std::string_view childName) const;
};

// The document's root element.
std::optional<XmlElement> ParseXml(std::string_view document);

}  // namespace upnp
