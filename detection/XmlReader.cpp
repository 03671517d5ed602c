/*
 * Parses a whole XML text by recursive descent into a tree of elements, and fails as a whole on
 * the first malformed construct. Parser keeps one cursor over the input, and one element count
 * shared by every nesting level. Document checks the size, a byte-order mark, leading comments and
 * a DOCTYPE. It then reads exactly one root element, after which only space, comments and
 * processing instructions may follow. Element reads its tag and skips its attributes, then loops
 * over character data, entities, CDATA, comments and child elements until its matching end tag.
 */
#include "detection/XmlReader.h"

#include "detection/UPnPHttp.h"

namespace upnp {

namespace {

bool IsNameChar(char c)
{
    // Bytes of 0x80 and above count as name characters, so UTF-8 encoded names pass without
    // decoding.
    const unsigned char u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == ':';
}

// Encodes a code point as UTF-8 in one to four bytes; for example, 0xE9 gives 0xC3 0xA9.
void AppendUtf8(std::string& out, unsigned long cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

class Parser {
public:
    explicit Parser(std::string_view text) : m_text(text) {}

    std::optional<XmlElement> Document()
    {
        if (m_text.size() > kMaxBodySize)
            return std::nullopt;
        // A leading UTF-8 byte-order mark is stepped over.
        if (m_text.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        if (!SkipMisc())
            return std::nullopt;
        if (m_text.substr(m_pos, 9) == "<!DOCTYPE") {
            const std::size_t end = m_text.find('>', m_pos);
            // A '[' before the first '>' opens an internal subset, which could declare entities,
            // so such documents are refused.
            if (end == std::string_view::npos || m_text.substr(m_pos, end - m_pos).find('[') != std::string_view::npos)
                return std::nullopt;
            m_pos = end + 1;
            if (!SkipMisc())
                return std::nullopt;
        }
        XmlElement root;
        // The root is depth 1. Any trailing text other than space, comments and processing
        // instructions fails the whole document.
        if (!Element(root, 1) || !SkipMisc() || m_pos != m_text.size())
            return std::nullopt;
        return root;
    }

private:
    void SkipSpace()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t' || m_text[m_pos] == '\r' ||
                                         m_text[m_pos] == '\n'))
            ++m_pos;
    }

    // Space, comments and processing instructions between markup.
    bool SkipMisc()
    {
        for (;;) {
            SkipSpace();
            if (m_text.substr(m_pos, 4) == "<!--") {
                if (!SkipPast("-->"))
                    return false;
            } else if (m_text.substr(m_pos, 2) == "<?") {
                if (!SkipPast("?>"))
                    return false;
            } else {
                return true;
            }
        }
    }

    bool SkipPast(std::string_view end)
    {
        // The search starts after the two-character opener, so the '?' of '<?' cannot also serve
        // as the start of '?>'.
        const std::size_t found = m_text.find(end, m_pos + 2);
        if (found == std::string_view::npos)
            return false;
        m_pos = found + end.size();
        return true;
    }

    bool Name(std::string& local)
    {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        if (m_pos == start)
            return false;
        std::string_view name = m_text.substr(start, m_pos - start);
        const std::size_t colon = name.rfind(':');
        // Only the part after the last colon is kept: s:Envelope gives Envelope, and a name ending
        // in a colon fails.
        local = std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
        return !local.empty();
    }

    bool Attributes(bool& empty)
    {
        for (;;) {
            SkipSpace();
            if (m_pos >= m_text.size())
                return false;
            if (m_text[m_pos] == '>') {
                ++m_pos;
                empty = false;
                return true;
            }
            if (m_text.substr(m_pos, 2) == "/>") {
                m_pos += 2;
                empty = true;
                return true;
            }
            std::string ignored;
            if (!Name(ignored))
                return false;
            SkipSpace();
            if (m_pos >= m_text.size() || m_text[m_pos] != '=')
                return false;
            ++m_pos;
            SkipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return false;
            // The value ends at the next quote of the same kind, and a '<' inside it fails the
            // tag.
            const std::size_t close = m_text.find(m_text[m_pos], m_pos + 1);
            if (close == std::string_view::npos || m_text.substr(m_pos, close - m_pos).find('<') != std::string_view::npos)
                return false;
            m_pos = close + 1;
        }
    }

    bool Entity(std::string& out)
    {
        const std::size_t semi = m_text.find(';', m_pos);
        // An entity must end with ';' within ten characters of its '&'; longer or unterminated
        // ones fail. Only the five predefined names and numeric references are accepted.
        if (semi == std::string_view::npos || semi - m_pos > 10)
            return false;
        std::string_view name = m_text.substr(m_pos + 1, semi - m_pos - 1);
        m_pos = semi + 1;
        if (name == "lt") out += '<';
        else if (name == "gt") out += '>';
        else if (name == "amp") out += '&';
        else if (name == "quot") out += '"';
        else if (name == "apos") out += '\'';
        else if (name.size() >= 2 && name[0] == '#') {
            const bool hex = name[1] == 'x';
            std::string_view digits = name.substr(hex ? 2 : 1);
            if (digits.empty())
                return false;
            unsigned long cp = 0;
            for (char c : digits) {
                int d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hex && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else return false;
                // The range check runs after each digit, so long digit strings cannot overflow.
                // For example, &#x41; gives 0x41, the letter A.
                cp = cp * (hex ? 16 : 10) + d;
                if (cp > 0x10FFFF)
                    return false;
            }
            // Code point zero and UTF-16 surrogates are not characters, so they are refused.
            if (cp == 0 || (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            AppendUtf8(out, cp);
        } else {
            return false;
        }
        return true;
    }

    bool Element(XmlElement& element, std::size_t depth)
    {
        // The depth limit bounds recursion. m_count counts the elements of the whole document, not
        // of this level alone.
        if (depth > kMaxXmlDepth || ++m_count > kMaxXmlElements)
            return false;
        if (m_pos >= m_text.size() || m_text[m_pos] != '<')
            return false;
        ++m_pos;
        const std::size_t nameStart = m_pos;
        if (!Name(element.name))
            return false;
        // The name as written, prefix included, kept so the end tag can be matched exactly.
        const std::string_view qualified = m_text.substr(nameStart, m_pos - nameStart);
        bool empty = false;
        if (!Attributes(empty))
            return false;
        if (empty)
            return true;
        // Character data from between the children is gathered into one string, so separate runs
        // of text are joined before trimming.
        std::string text;
        for (;;) {
            if (m_pos >= m_text.size())
                return false;
            const char c = m_text[m_pos];
            if (c == '&') {
                if (!Entity(text))
                    return false;
            } else if (c != '<') {
                text += c;
                ++m_pos;
            } else if (m_text.substr(m_pos, 9) == "<![CDATA[") {
                const std::size_t end = m_text.find("]]>", m_pos + 9);
                if (end == std::string_view::npos)
                    return false;
                // CDATA content is taken literally, with no entity decoding.
                text.append(m_text.substr(m_pos + 9, end - m_pos - 9));
                m_pos = end + 3;
            } else if (m_text.substr(m_pos, 4) == "<!--") {
                if (!SkipPast("-->"))
                    return false;
            } else if (m_text.substr(m_pos, 2) == "<?") {
                if (!SkipPast("?>"))
                    return false;
            } else if (m_text.substr(m_pos, 2) == "</") {
                m_pos += 2;
                // The end tag must repeat the prefix too: <s:Body> closed by </Body> fails.
                if (m_text.substr(m_pos, qualified.size()) != qualified)
                    return false;
                m_pos += qualified.size();
                SkipSpace();
                if (m_pos >= m_text.size() || m_text[m_pos] != '>')
                    return false;
                ++m_pos;
                element.text = std::string(TrimAscii(text));
                return true;
            } else {
                XmlElement child;
                if (!Element(child, depth + 1))
                    return false;
                element.children.push_back(std::move(child));
            }
        }
    }

    // A view, not a copy, so the input text must outlive the parser.
    std::string_view m_text;
    std::size_t m_pos = 0;
    std::size_t m_count = 0;
};

}  // namespace

const XmlElement* XmlElement::Child(std::string_view childName) const
{
    for (const XmlElement& child : children) {
        if (child.name == childName)
            return &child;
    }
    return nullptr;
}

std::string XmlElement::ChildText(std::string_view childName) const
{
    const XmlElement* child = Child(childName);
    return child ? child->text : std::string();
}

std::optional<XmlElement> ParseXml(std::string_view document)
{
    // Each call gets a fresh parser, so the cursor and the element count start at zero.
    return Parser(document).Document();
}

}  // namespace upnp
