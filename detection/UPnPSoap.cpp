/*
 * Builds the SOAP POST for a UPnP action that takes no input arguments, and reads the reply back
 * into output arguments or fault details. The request comes back empty unless the control URL
 * parses and both names pass a character check, because both names go unescaped into the XML and
 * into the SOAPACTION header. Replies go through the XML reader, which drops namespace prefixes,
 * so elements are matched by their local names.
 */
#include "detection/UPnPSoap.h"

#include "detection/UPnPHttp.h"
#include "detection/XmlReader.h"

namespace upnp {

namespace {

// Only ASCII letters, digits and : - . _ / pass. Quotes, angle brackets, spaces and line breaks
// fail, since each could end an attribute, a tag or a header line. An empty token fails too.
bool IsPlainToken(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ':' ||
                        c == '-' || c == '.' || c == '_' || c == '/';
        if (!ok)
            return false;
    }
    return true;
}

}  // namespace

std::string BuildActionRequest(std::string_view controlUrl, std::string_view serviceType, std::string_view action)
{
    const auto url = ParseHttpUrl(controlUrl);
    // The action is also the local name after the u: prefix, so a colon in it would change the
    // element's name.
    if (!url || !IsPlainToken(serviceType) || !IsPlainToken(action) || action.find(':') != std::string_view::npos)
        return {};
    std::string body = "<?xml version=\"1.0\"?>\r\n"
                       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                       "<s:Body><u:";
    body += action;
    body += " xmlns:u=\"";
    body += serviceType;
    body += "\"></u:";
    body += action;
    body += "></s:Body></s:Envelope>\r\n";
    // The length counts the body's bytes. For the action GetExternalIPAddress the header reads
    // SOAPACTION: "<service type>#GetExternalIPAddress".
    std::string request = "POST " + url->path + " HTTP/1.1\r\nHOST: " + HostHeader(*url) +
                          "\r\nCONTENT-TYPE: text/xml; charset=\"utf-8\"\r\nCONTENT-LENGTH: " +
                          std::to_string(body.size()) + "\r\nSOAPACTION: \"" + std::string(serviceType) + "#" +
                          std::string(action) + "\"\r\nCONNECTION: close\r\n\r\n";
    return request + body;
}

std::optional<SoapAnswer> ParseActionAnswer(int status, std::string_view body, std::string_view action)
{
    const auto envelope = ParseXml(body);
    if (!envelope || envelope->name != "Envelope")
        return std::nullopt;
    const XmlElement* soapBody = envelope->Child("Body");
    if (!soapBody)
        return std::nullopt;
    SoapAnswer answer;
    if (status == 200) {
        const XmlElement* response = soapBody->Child(std::string(action) + "Response");
        if (!response)
            return std::nullopt;
        answer.ok = true;
        // Arguments are taken by position only; their element names are not checked.
        for (const XmlElement& argument : response->children)
            answer.outArguments.push_back(argument.text);
        return answer;
    }
    const XmlElement* fault = soapBody->Child("Fault");
    if (!fault)
        return std::nullopt;
    answer.errorText = fault->ChildText("faultstring");
    const XmlElement* detail = fault->Child("detail");
    if (const XmlElement* error = detail ? detail->Child("UPnPError") : nullptr) {
        const std::string code = error->ChildText("errorCode");
        // The code must be one to six decimal digits, so std::stoi can neither throw nor overflow;
        // anything else leaves it 0.
        if (!code.empty() && code.size() <= 6 && code.find_first_not_of("0123456789") == std::string::npos)
            answer.errorCode = std::stoi(code);
        if (std::string text = error->ChildText("errorDescription"); !text.empty())
            answer.errorText = std::move(text);
    }
    return answer;
}

}  // namespace upnp
