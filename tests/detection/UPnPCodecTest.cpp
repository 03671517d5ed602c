/*
 * Checks the UPnP codecs: HTTP heads, bodies and URLs, SSDP searches and announcements with target
 * matching, the XML reader and device descriptions, SOAP actions, and GENA subscriptions and
 * events. Builders are compared with exact byte strings; parsers get valid input and malformed or
 * hostile input they must refuse. Table-driven tests keep one row per input, and the expected
 * fields of a row are checked only when it is meant to parse. The last test feeds the description
 * and SOAP fixtures cut short at every length.
 */
#include <gtest/gtest.h>

#include <string>

#include "detection/Gena.h"
#include "detection/Ssdp.h"
#include "detection/UPnPDescription.h"
#include "detection/UPnPHttp.h"
#include "detection/UPnPSoap.h"
#include "detection/XmlReader.h"
#include "tests/detection/UPnPFixtures.h"

using namespace upnp;

namespace {

// ---- HTTP pieces ----

TEST(UPnPHttp, HeadsAndBodies)
{
    // Content-Length 5 makes only "hello" the body; "+more" after it is ignored. Header names
    // below are looked up in other letter cases than sent.
    const std::string response = "HTTP/1.1 200 OK\r\ncontent-length: 5\r\nX-Empty:\r\n\r\nhello+more";
    const auto head = ParseHttpHead(response);
    ASSERT_TRUE(head);
    EXPECT_EQ(head->Status(), 200);
    // A response has no method, so Method gives an empty string.
    EXPECT_EQ(head->Method(), "");
    EXPECT_EQ(head->Header("Content-Length"), "5");
    // A header present with no value reads as an empty string, unlike a missing header, which
    // reads as absent.
    EXPECT_EQ(head->Header("x-empty"), "");
    EXPECT_FALSE(head->Header("Location"));
    std::string body;
    // head->size is the length of the head up to and including the blank line, so the body starts
    // there.
    EXPECT_EQ(ReadBody(*head, std::string_view(response).substr(head->size), false, body), BodyState::Complete);
    EXPECT_EQ(body, "hello");
    // Three of five bytes: Incomplete while more may come, Broken once the third argument says the
    // stream has ended.
    EXPECT_EQ(ReadBody(*head, "hel", false, body), BodyState::Incomplete);
    EXPECT_EQ(ReadBody(*head, "hel", true, body), BodyState::Broken);

    const auto chunked = ParseHttpHead("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
    ASSERT_TRUE(chunked);
    // Chunk sizes are hexadecimal, an extension after ';' is skipped, and the zero-sized chunk
    // ends the body.
    EXPECT_EQ(ReadBody(*chunked, "3\r\nabc\r\n2;x=1\r\nde\r\n0\r\n\r\n", false, body), BodyState::Complete);
    EXPECT_EQ(body, "abcde");
    EXPECT_EQ(ReadBody(*chunked, "3\r\nab", false, body), BodyState::Incomplete);
    // A size that is not hexadecimal breaks the body at once.
    EXPECT_EQ(ReadBody(*chunked, "zz\r\n", false, body), BodyState::Broken);
    EXPECT_EQ(ReadBody(*chunked, "FFFFFFFFF\r\n", false, body), BodyState::Broken);  // above the cap

    // Without Content-Length or chunking the body runs until the stream ends: Incomplete while
    // open, Complete with all bytes once it has ended.
    const auto untilClose = ParseHttpHead("HTTP/1.0 200 OK\n\n");  // bare line feeds
    ASSERT_TRUE(untilClose);
    EXPECT_EQ(ReadBody(*untilClose, "abc", false, body), BodyState::Incomplete);
    EXPECT_EQ(ReadBody(*untilClose, "abc", true, body), BodyState::Complete);
    EXPECT_EQ(body, "abc");

    const auto request = ParseHttpHead("NOTIFY * HTTP/1.1\r\nNT: x\r\n\r\n");
    ASSERT_TRUE(request);
    // A request line gives Status -1 and its first word as the method.
    EXPECT_EQ(request->Status(), -1);
    EXPECT_EQ(request->Method(), "NOTIFY");
}

TEST(UPnPHttp, MalformedHeadsAreRefused)
{
    // Each head is complete but has one bad line: no colon, an empty name, a space in the name, a
    // start line without a space, or an empty start line.
    for (const char* text : {"HTTP/1.1 200 OK\r\nno colon here\r\n\r\n", "HTTP/1.1 200 OK\r\n: empty name\r\n\r\n",
                             "HTTP/1.1 200 OK\r\nBad Name: x\r\n\r\n", "nospace\r\n\r\n", "\r\n\r\n"}) {
        EXPECT_FALSE(ParseHttpHead(text)) << text;
        EXPECT_TRUE(HeadIsBroken(text)) << text;
    }
    EXPECT_FALSE(ParseHttpHead("HTTP/1.1 200 OK\r\nA: b\r\n"));  // not complete yet
    EXPECT_FALSE(HeadIsBroken("HTTP/1.1 200 OK\r\nA: b\r\n"));
    // A head of kMaxHeadSize bytes with no end is broken even though its blank line has not
    // arrived.
    EXPECT_TRUE(HeadIsBroken(std::string(kMaxHeadSize, 'a')));
    // A four-digit status still parses, but Status reports -1.
    EXPECT_EQ(ParseHttpHead("HTTP/1.1 2000 OK\r\n\r\n")->Status(), -1);
}

TEST(UPnPHttp, UrlsAreParsedAndResolved)
{
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* path;
    } cases[] = {
        {"http://192.168.1.1:5000/rootDesc.xml", true, "192.168.1.1", 5000, "/rootDesc.xml"},
        {"HTTP://router", true, "router", 80, "/"},
        {"http://[fe80::1]:80/x?y=1#frag", true, "fe80::1", 80, "/x?y=1"},
        {"http://host:0/", false, "", 0, ""},
        {"http://host:65536/", false, "", 0, ""},
        {"http://host:12a/", false, "", 0, ""},
        {"http://user@host/", false, "", 0, ""},
        {"http:///path", false, "", 0, ""},
        {"https://host/", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},
        {"http://host/a\r\nX: y", false, "", 0, ""},
        {"http://fe80::1/", false, "", 0, ""},
    };
    // Rows show the scheme read in any case, port 80 and path "/" by default, IPv6 brackets
    // stripped, the fragment dropped and the query kept; refused are ports 0, above 65535 or with
    // letters, user info, an empty host, https, spaces or CR LF in the path, and IPv6 without
    // brackets.
    for (const Case& c : cases) {
        const auto url = ParseHttpUrl(c.url);
        ASSERT_EQ(url.has_value(), c.ok) << c.url;
        if (c.ok) {
            EXPECT_EQ(url->host, c.host);
            EXPECT_EQ(url->port, c.port);
            EXPECT_EQ(url->path, c.path);
        }
    }
    // UrlHost is looser than ParseHttpUrl: it takes https and user info, dropping user, password
    // and port, and gives empty text for a relative path or a space in the host.
    EXPECT_EQ(UrlHost("https://user:pw@router.local:8443/x"), "router.local");
    EXPECT_EQ(UrlHost("http://[fe80::1]:80/"), "fe80::1");
    EXPECT_EQ(UrlHost("http://192.168.1.1"), "192.168.1.1");
    EXPECT_EQ(UrlHost("/index.html"), "");
    EXPECT_EQ(UrlHost("http://a b/"), "");
    // A leading slash replaces the whole path; a relative path replaces the last segment, found
    // before any query; a base without a path gets a slash first; absolute and scheme-relative
    // references keep their own host, the latter as http.
    EXPECT_EQ(ResolveUrl("http://h:1/a/b.xml", "/c"), "http://h:1/c");
    EXPECT_EQ(ResolveUrl("http://h:1/a/b.xml", "c/d"), "http://h:1/a/c/d");
    EXPECT_EQ(ResolveUrl("http://h:1", "c"), "http://h:1/c");
    EXPECT_EQ(ResolveUrl("http://h:1/a/b.xml?q=/z", "c"), "http://h:1/a/c");
    EXPECT_EQ(ResolveUrl("http://h:1/a/", "http://other/x"), "http://other/x");
    EXPECT_EQ(ResolveUrl("http://h:1/a/", "//other/x"), "http://other/x");
}

// ---- SSDP ----

TEST(UPnPSsdp, SearchRequestIsExact)
{
    // The MX asked for is 9 but the request carries 5; HOST is the SSDP multicast address and
    // port.
    EXPECT_EQ(BuildSearchRequest("urn:schemas-upnp-org:device:InternetGatewayDevice:1", 9),
              "M-SEARCH * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nMAN: \"ssdp:discover\"\r\nMX: 5\r\n"
              "ST: urn:schemas-upnp-org:device:InternetGatewayDevice:1\r\n\r\n");
}

TEST(UPnPSsdp, ResponsesAndAnnouncements)
{
    using Kind = SsdpMessage::Kind;
    struct Case {
        const char* name;
        const char* datagram;
        bool ok;
        Kind kind;
        const char* target;
        int maxAge;
    } cases[] = {
        {"search response",
         "HTTP/1.1 200 OK\r\nCACHE-CONTROL: max-age=120\r\nST: upnp:rootdevice\r\nUSN: uuid:abc::upnp:rootdevice\r\n"
         "EXT:\r\nLOCATION: http://10.0.0.1:5000/d.xml\r\n\r\n",
         true, Kind::Response, "upnp:rootdevice", 120},
        {"alive, other directives",
         "NOTIFY * HTTP/1.1\r\nHOST: 239.255.255.250:1900\r\nCache-Control: no-cache, max-age = 60\r\n"
         "NT: uuid:abc\r\nNTS: ssdp:alive\r\nUSN: uuid:abc\r\nLocation: http://10.0.0.1/d.xml\r\n\r\n",
         true, Kind::Alive, "uuid:abc", 60},
        {"byebye needs no location",
         "NOTIFY * HTTP/1.1\r\nNT: upnp:rootdevice\r\nNTS: ssdp:byebye\r\nUSN: uuid:abc::upnp:rootdevice\r\n\r\n", true,
         Kind::ByeBye, "upnp:rootdevice", 1800},
        {"search", "M-SEARCH * HTTP/1.1\r\nST: ssdp:all\r\nMX: 1\r\n\r\n", true, Kind::Search, "ssdp:all", 1800},
        {"alive without location",
         "NOTIFY * HTTP/1.1\r\nNT: uuid:abc\r\nNTS: ssdp:alive\r\nUSN: uuid:abc\r\n\r\n", false, Kind::Alive, "", 0},
        {"location not http",
         "HTTP/1.1 200 OK\r\nST: x\r\nUSN: uuid:abc\r\nLOCATION: file:///etc/passwd\r\n\r\n", false, Kind::Response,
         "", 0},
        {"usn without uuid", "HTTP/1.1 200 OK\r\nST: x\r\nUSN: abc\r\nLOCATION: http://h/\r\n\r\n", false,
         Kind::Response, "", 0},
        {"empty uuid", "HTTP/1.1 200 OK\r\nST: x\r\nUSN: uuid:::x\r\nLOCATION: http://h/\r\n\r\n", false,
         Kind::Response, "", 0},
        {"update", "NOTIFY * HTTP/1.1\r\nNT: uuid:abc\r\nNTS: ssdp:update\r\nUSN: uuid:abc\r\n\r\n", false, Kind::Alive,
         "", 0},
        {"error status", "HTTP/1.1 404 Not Found\r\nST: x\r\nUSN: uuid:a\r\nLOCATION: http://h/\r\n\r\n", false,
         Kind::Response, "", 0},
        {"no blank line", "NOTIFY * HTTP/1.1\r\nNT: uuid:abc\r\nNTS: ssdp:byebye\r\nUSN: uuid:abc\r\n", false,
         Kind::ByeBye, "", 0},
    };
    // max-age is found among other directives and with spaces around '='; without it the age is
    // 1800. Byebye and search need no location; refused are alive without location, a non-http
    // location, a USN without a uuid or with an empty one, ssdp:update, an error status and a
    // datagram without its blank line.
    for (const Case& c : cases) {
        const auto message = ParseSsdpMessage(c.datagram);
        ASSERT_EQ(message.has_value(), c.ok) << c.name;
        if (!c.ok)
            continue;
        EXPECT_EQ(message->kind, c.kind) << c.name;
        EXPECT_EQ(message->target, c.target) << c.name;
        EXPECT_EQ(message->maxAge, c.maxAge) << c.name;
        // A search carries no USN, so only the other kinds check the UDN taken from it.
        if (c.kind != Kind::Search)
            EXPECT_EQ(UdnOfUsn(message->usn), "uuid:abc") << c.name;
    }
}

TEST(UPnPSsdp, TargetsMatchTypesByVersionAndDevicesByUdn)
{
    const char igd1[] = "urn:schemas-upnp-org:device:InternetGatewayDevice:1";
    struct Case {
        const char* target;
        const char* announced;
        const char* usn;
        bool matches;
    } cases[] = {
        {igd1, igd1, "uuid:a::x", true},
        {igd1, "urn:schemas-upnp-org:device:InternetGatewayDevice:2", "uuid:a::x", true},
        {"urn:schemas-upnp-org:device:InternetGatewayDevice:2", igd1, "uuid:a::x", false},
        {igd1, "urn:schemas-upnp-org:device:InternetGatewayDeviceX:1", "uuid:a", false},
        {igd1, "urn:schemas-upnp-org:device:WANDevice:1", "uuid:a", false},
        {"uuid:ABC", "upnp:rootdevice", "uuid:abc::upnp:rootdevice", true},
        {"uuid:abc", "uuid:abc", "uuid:abc", true},
        {"uuid:abc", "upnp:rootdevice", "uuid:abcd::upnp:rootdevice", false},
        {"uuid:abc", igd1, "uuid:abc::urn:x", false},  // one message per device is enough
        {"", "", "uuid:a", false},
    };
    // A type target matches the same type at an equal or higher version, never a lower one or a
    // longer name; a uuid target matches, in any letter case, only the rootdevice or uuid
    // announcement of exactly that UDN; an empty target matches nothing.
    for (const Case& c : cases)
        EXPECT_EQ(MatchesTarget(c.target, c.announced, c.usn), c.matches) << c.target << " / " << c.announced;
}

// ---- XML and descriptions ----

TEST(UPnPXml, ReadsElementsTextAndEntities)
{
    // The root keeps its local name without the prefix; the declaration, DOCTYPE, comment and
    // whitespace are skipped, leaving three child elements, and the entity and CDATA text are
    // decoded.
    const auto root = ParseXml("<?xml version='1.0'?><!DOCTYPE a><a:x xmlns:a='n' b=\"1\"> <y>1 &lt; 2</y>"
                               "<z/><y><![CDATA[<raw>]]></y><!-- c --></a:x>\n");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "x");
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->ChildText("y"), "1 < 2");
    // children[2] is the second y, whose CDATA content comes back raw.
    EXPECT_EQ(root->children[2].text, "<raw>");
    // A missing child gives empty text rather than failing.
    EXPECT_EQ(root->ChildText("missing"), "");
}

TEST(UPnPXml, RefusesMalformedAndHostileDocuments)
{
    // Forty nested levels and five thousand siblings are both refused, so the reader's depth and
    // element limits lie at or below these sizes.
    std::string deep;
    for (int i = 0; i < 40; ++i)
        deep += "<a>";
    for (int i = 0; i < 40; ++i)
        deep += "</a>";
    std::string wide = "<a>";
    for (int i = 0; i < 5000; ++i)
        wide += "<b/>";
    wide += "</a>";
    // Refused: crossed tags, an unclosed root, two roots, an unknown entity, references to NUL, a
    // surrogate or beyond U+10FFFF, a DOCTYPE with an internal subset, an unquoted attribute, '<'
    // in an attribute, an open comment, an empty document and bare text.
    for (const std::string& text :
         {std::string("<a><b></a></b>"), std::string("<a>"), std::string("<a></a><b></b>"), std::string("<a>&foo;</a>"),
          std::string("<a>&#0;</a>"), std::string("<a>&#xD800;</a>"), std::string("<a>&#x110000;</a>"),
          std::string("<!DOCTYPE a [<!ENTITY e 'x'>]><a>&e;</a>"), std::string("<a b=c></a>"),
          std::string("<a b='<'></a>"), std::string("<a><!-- open</a>"), std::string(""), std::string("text"), deep,
          wide})
        EXPECT_FALSE(ParseXml(text)) << text.substr(0, 60);
}

TEST(UPnPDescription, DeviceTreeWithResolvedUrls)
{
    // Relative URLs in the description are resolved against the fixture's location.
    const auto root = ParseDeviceDescription(upnp_fixtures::kDescription, upnp_fixtures::kLocation);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->udn, "uuid:11111111-2222-3333-4444-555555555555");
    EXPECT_EQ(root->modelName, "Model <X> AB");
    EXPECT_EQ(root->presentationUrl, "http://192.168.7.1:5000/index.html");
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].services.at(0).controlUrl, "http://192.168.7.1:5000/ctl/LAN");
    // A service without an event URL keeps empty text rather than a resolved base.
    EXPECT_EQ(root->children[0].services.at(0).eventSubUrl, "");
    // The WAN connection device sits two levels down: the root's second child, then its first
    // child.
    const ServiceInfo& wan = root->children[1].children.at(0).services.at(0);
    EXPECT_EQ(wan.serviceType, "urn:schemas-upnp-org:service:WANIPConnection:2");
    EXPECT_EQ(wan.controlUrl, "http://192.168.7.1:5000/ctl/IPConn");
    EXPECT_EQ(wan.eventSubUrl, "http://192.168.7.1:5000/evt/IPConn");

    // Find searches the whole tree by device type or UDN and returns a pointer into the tree
    // itself, or null when nothing matches.
    EXPECT_EQ(root->Find("urn:schemas-upnp-org:device:InternetGatewayDevice:1"), &*root);
    EXPECT_EQ(root->Find("urn:schemas-upnp-org:device:WANConnectionDevice:1"), &root->children[1].children[0]);
    EXPECT_EQ(root->Find("uuid:11111111-2222-3333-4444-000000000002"), &root->children[1]);
    EXPECT_EQ(root->Find("uuid:none"), nullptr);

    // URLBase wins over the location; a device without a UDN is no device.
    const auto based = ParseDeviceDescription(
        "<root><URLBase>http://10.1.1.1:80/base/</URLBase><device><UDN>uuid:x</UDN><serviceList><service>"
        "<serviceType>t</serviceType><controlURL>c</controlURL></service></serviceList></device></root>",
        "http://other/");
    ASSERT_TRUE(based);
    // The relative control URL "c" resolves against URLBase, not against the location given as
    // argument.
    EXPECT_EQ(based->services.at(0).controlUrl, "http://10.1.1.1:80/base/c");
    EXPECT_FALSE(ParseDeviceDescription("<root><device><modelName>m</modelName></device></root>", "http://h/"));
    EXPECT_FALSE(ParseDeviceDescription("<other><device><UDN>uuid:x</UDN></device></other>", "http://h/"));
}

TEST(UPnPDescription, WanServiceNames)
{
    struct Case {
        const char* type;
        const char* name;
        bool wan;
    } cases[] = {
        {"urn:schemas-upnp-org:service:WANIPConnection:1", "WANIPConnection", true},
        {"urn:schemas-upnp-org:service:wanpppconnection:1", "wanpppconnection", true},
        {"urn:schemas-upnp-org:service:WANIPConnection", "WANIPConnection", true},
        {"WANIPConnection", "WANIPConnection", true},
        {"urn:schemas-upnp-org:service:WANIPv6FirewallControl:1", "WANIPv6FirewallControl", false},
        {"urn:x:service:WANIPConnectionX:1", "WANIPConnectionX", false},
    };
    // ServiceName keeps the part after the service prefix and before the version; only
    // WANIPConnection and WANPPPConnection count as WAN connection services, in any letter case
    // and with or without URN or version, never a longer name.
    for (const Case& c : cases) {
        EXPECT_EQ(ServiceName(c.type), c.name);
        EXPECT_EQ(IsWanConnectionService(c.type), c.wan) << c.type;
    }
}

// ---- SOAP ----

TEST(UPnPSoap, RequestIsExact)
{
    // The request line takes the control URL's path, HOST its host and port, and SOAPACTION the
    // quoted service type and action joined by '#'.
    const std::string request = BuildActionRequest("http://192.168.7.1:5000/ctl/IPConn",
                                                   "urn:schemas-upnp-org:service:WANIPConnection:1",
                                                   "GetExternalIPAddress");
    const std::string body =
        "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:GetExternalIPAddress "
        "xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:1\"></u:GetExternalIPAddress></s:Body></s:Envelope>\r\n";
    // The body is built on its own so CONTENT-LENGTH can be counted from it.
    EXPECT_EQ(request, "POST /ctl/IPConn HTTP/1.1\r\nHOST: 192.168.7.1:5000\r\nCONTENT-TYPE: text/xml; "
                       "charset=\"utf-8\"\r\nCONTENT-LENGTH: " +
                           std::to_string(body.size()) +
                           "\r\nSOAPACTION: \"urn:schemas-upnp-org:service:WANIPConnection:1#GetExternalIPAddress\"\r\n"
                           "CONNECTION: close\r\n\r\n" +
                           body);
    // Text from a description never changes the request's shape.
    EXPECT_EQ(BuildActionRequest("http://h/c", "urn:x\"\r\nX-Injected: 1", "GetExternalIPAddress"), "");
    // A quote, CR LF or angle bracket in the type or action, or a control URL that is not http,
    // gives an empty request instead.
    EXPECT_EQ(BuildActionRequest("http://h/c", "urn:x", "Get><x"), "");
    EXPECT_EQ(BuildActionRequest("ftp://h/c", "urn:x", "Get"), "");
}

TEST(UPnPSoap, AnswersAndFaults)
{
    // A 200 answer for the named action is ok and carries its output argument values in order.
    const auto answer = ParseActionAnswer(200, upnp_fixtures::kSoapAnswer, "GetExternalIPAddress");
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok);
    ASSERT_EQ(answer->outArguments.size(), 1u);
    EXPECT_EQ(answer->outArguments[0], "203.0.113.9");

    // A 500 with a fault gives ok false, with the UPnP error code and description.
    const auto fault = ParseActionAnswer(500, upnp_fixtures::kSoapFault, "GetExternalIPAddress");
    ASSERT_TRUE(fault);
    EXPECT_FALSE(fault->ok);
    EXPECT_EQ(fault->errorCode, 501);
    EXPECT_EQ(fault->errorText, "Action Failed");

    // A 200 without the response element, a fault status without a fault, not SOAP.
    EXPECT_FALSE(ParseActionAnswer(200, upnp_fixtures::kSoapFault, "GetExternalIPAddress"));
    EXPECT_FALSE(ParseActionAnswer(500, upnp_fixtures::kSoapAnswer, "GetExternalIPAddress"));
    EXPECT_FALSE(ParseActionAnswer(200, "<html>no</html>", "GetExternalIPAddress"));
}

// ---- GENA ----

TEST(UPnPGena, RequestsAreExact)
{
    // SUBSCRIBE carries the callback URL in angle brackets and NT upnp:event; a renewal sends the
    // SID instead; UNSUBSCRIBE has no TIMEOUT, and a URL without a port gets 80 in HOST.
    EXPECT_EQ(BuildSubscribe("http://10.0.0.1:5000/evt/IPConn", "http://10.0.0.2:49152/e", 1800),
              "SUBSCRIBE /evt/IPConn HTTP/1.1\r\nHOST: 10.0.0.1:5000\r\nCALLBACK: <http://10.0.0.2:49152/e>\r\n"
              "NT: upnp:event\r\nTIMEOUT: Second-1800\r\nCONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n");
    EXPECT_EQ(BuildRenew("http://10.0.0.1:5000/evt/IPConn", "uuid:s1", 300),
              "SUBSCRIBE /evt/IPConn HTTP/1.1\r\nHOST: 10.0.0.1:5000\r\nSID: uuid:s1\r\nTIMEOUT: Second-300\r\n"
              "CONTENT-LENGTH: 0\r\nCONNECTION: close\r\n\r\n");
    EXPECT_EQ(BuildUnsubscribe("http://10.0.0.1/e", "uuid:s1"),
              "UNSUBSCRIBE /e HTTP/1.1\r\nHOST: 10.0.0.1:80\r\nSID: uuid:s1\r\nCONTENT-LENGTH: 0\r\nCONNECTION: "
              "close\r\n\r\n");
    // CR LF in the SID or callback, or an empty event URL, gives an empty request.
    EXPECT_EQ(BuildRenew("http://h/e", "uuid:s1\r\nX: y", 300), "");
    EXPECT_EQ(BuildSubscribe("http://h/e", "http://a/>\r\nX: y", 300), "");
    EXPECT_EQ(BuildSubscribe("", "http://a/", 300), "");
}

TEST(UPnPGena, SubscriptionAnswers)
{
    struct Case {
        const char* answer;
        bool ok;
        const char* sid;
        int seconds;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nSID: uuid:s1\r\nTIMEOUT: Second-1800\r\n\r\n", true, "uuid:s1", 1800},
        {"HTTP/1.1 200 OK\r\nSID: uuid:s1\r\nTimeout: second-infinite\r\n\r\n", true, "uuid:s1", 86400},
        {"HTTP/1.1 200 OK\r\nSID: uuid:s1\r\nTIMEOUT: Second-99999999\r\n\r\n", true, "uuid:s1", 86400},
        {"HTTP/1.1 200 OK\r\nSID: uuid:s1\r\nTIMEOUT: Second-\r\n\r\n", false, "", 0},
        {"HTTP/1.1 200 OK\r\nTIMEOUT: Second-30\r\n\r\n", false, "", 0},
        {"HTTP/1.1 412 Precondition Failed\r\nSID: uuid:s1\r\nTIMEOUT: Second-30\r\n\r\n", false, "", 0},
    };
    // Rows show TIMEOUT read in any letter case, infinite and oversized timeouts turned into 86400
    // seconds, and a missing number, a missing SID or a status other than 200 refused.
    for (const Case& c : cases) {
        const auto head = ParseHttpHead(c.answer);
        ASSERT_TRUE(head);
        const auto subscription = ParseSubscribeAnswer(*head);
        ASSERT_EQ(subscription.has_value(), c.ok) << c.answer;
        if (c.ok) {
            EXPECT_EQ(subscription->sid, c.sid);
            EXPECT_EQ(subscription->seconds, c.seconds);
        }
    }
}

TEST(UPnPGena, EventMessages)
{
    const std::string event = upnp_fixtures::kEvent;
    const auto head = ParseHttpHead(event);
    ASSERT_TRUE(head);
    std::string body;
    ASSERT_EQ(ReadBody(*head, std::string_view(event).substr(head->size), false, body), BodyState::Complete);
    // The variable name picks the value to return; a name the event does not carry gives no
    // message.
    const auto message = ParseEventMessage(*head, body, "ExternalIPAddress");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->sid, "uuid:sub-1");
    EXPECT_EQ(message->value, "198.51.100.4");
    EXPECT_FALSE(ParseEventMessage(*head, body, "PortMappingNumberOfEntries"));

    // An NTS other than upnp:propchange is refused, and so is an event without a SID.
    const auto other = ParseHttpHead("NOTIFY /evt HTTP/1.1\r\nNT: upnp:event\r\nNTS: ssdp:alive\r\nSID: s\r\n\r\n");
    EXPECT_FALSE(ParseEventMessage(*other, body, "ExternalIPAddress"));
    const auto noSid = ParseHttpHead("NOTIFY /evt HTTP/1.1\r\nNT: upnp:event\r\nNTS: upnp:propchange\r\n\r\n");
    EXPECT_FALSE(ParseEventMessage(*noSid, body, "ExternalIPAddress"));
    // The reply for a refused event starts with status 412.
    EXPECT_EQ(EventReply(false).substr(0, 13), "HTTP/1.1 412 ");
}

// Every prefix of a valid message is refused or read without harm.
TEST(UPnPCodecs, TruncatedInputFailsCleanly)
{
    const std::string description = upnp_fixtures::kDescription;
    // Every prefix at least three characters shorter than the fixture must be refused; the last
    // two lengths are left unchecked.
    for (std::size_t n = 0; n + 2 < description.size(); ++n)
        EXPECT_FALSE(ParseDeviceDescription(description.substr(0, n), upnp_fixtures::kLocation)) << n;
    const std::string soap = upnp_fixtures::kSoapAnswer;
    for (std::size_t n = 0; n + 2 < soap.size(); ++n)
        EXPECT_FALSE(ParseActionAnswer(200, soap.substr(0, n), "GetExternalIPAddress")) << n;
}

}  // namespace
