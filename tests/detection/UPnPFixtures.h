/*
 * Holds raw messages of an Internet gateway device for the tests: a device description, the
 * location it is read from, a SOAP answer, a SOAP fault and a GENA event. They are constexpr char
 * arrays, so each holds the exact bytes that a parser sees. They are built to exercise edge cases
 * such as entities, nesting and relative or empty URLs.
 */
#pragma once
// Messages of an Internet gateway device, shared by the codec tests, the
// finder tests and the fuzz seeds' reader.

namespace upnp_fixtures {

// A router whose first embedded device is a LAN device without a WAN
// connection service; the WAN service sits two levels down. URLBase is
// absent, so every URL resolves against the description's location.
inline constexpr char kDescription[] = R"(<?xml version="1.0"?>
<!-- a comment before the root -->
<root xmlns="urn:schemas-upnp-org:device-1-0">
  <specVersion><major>1</major><minor>0</minor></specVersion>
  <device>
    <deviceType>urn:schemas-upnp-org:device:InternetGatewayDevice:2</deviceType>
    <friendlyName>Router &amp; Co</friendlyName>
    <modelName>Model &lt;X&gt; &#65;&#x42;</modelName>
    <UDN>uuid:11111111-2222-3333-4444-555555555555</UDN>
    <presentationURL>/index.html</presentationURL>
    <serviceList>
      <service>
        <serviceType>urn:schemas-upnp-org:service:Layer3Forwarding:1</serviceType>
        <controlURL>/ctl/L3F</controlURL>
        <eventSubURL>/evt/L3F</eventSubURL>
      </service>
    </serviceList>
    <deviceList>
      <device>
        <deviceType>urn:schemas-upnp-org:device:LANDevice:1</deviceType>
        <UDN>uuid:11111111-2222-3333-4444-000000000001</UDN>
        <serviceList><service>
          <serviceType>urn:schemas-upnp-org:service:LANHostConfigManagement:1</serviceType>
          <controlURL>ctl/LAN</controlURL><eventSubURL></eventSubURL>
        </service></serviceList>
      </device>
      <device>
        <deviceType>urn:schemas-upnp-org:device:WANDevice:2</deviceType>
        <UDN>uuid:11111111-2222-3333-4444-000000000002</UDN>
        <deviceList><device>
          <deviceType>urn:schemas-upnp-org:device:WANConnectionDevice:2</deviceType>
          <UDN>uuid:11111111-2222-3333-4444-000000000003</UDN>
          <serviceList><service>
            <serviceType>urn:schemas-upnp-org:service:WANIPConnection:2</serviceType>
            <controlURL>/ctl/IPConn</controlURL>
            <eventSubURL>/evt/IPConn</eventSubURL>
          </service></serviceList>
        </device></deviceList>
      </device>
    </deviceList>
  </device>
</root>
)";

inline constexpr char kLocation[] = "http://192.168.7.1:5000/rootDesc.xml";

// A successful GetExternalIPAddressResponse carrying NewExternalIPAddress inside a SOAP envelope
// and body. It keeps CRLF line ends after the declaration and at the end, so readers must tolerate
// whitespace outside the root.
inline constexpr char kSoapAnswer[] =
    "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
    "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body>"
    "<u:GetExternalIPAddressResponse xmlns:u=\"urn:schemas-upnp-org:service:WANIPConnection:2\">"
    "<NewExternalIPAddress>203.0.113.9</NewExternalIPAddress></u:GetExternalIPAddressResponse>"
    "</s:Body></s:Envelope>\r\n";

// A SOAP Fault whose detail holds a UPnPError with an errorCode and errorDescription, in place of
// a response element.
inline constexpr char kSoapFault[] =
    "<?xml version=\"1.0\"?>\r\n<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
    "<s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>UPnPError</faultstring><detail>"
    "<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\"><errorCode>501</errorCode>"
    "<errorDescription>Action Failed</errorDescription></UPnPError></detail></s:Fault></s:Body></s:Envelope>";

// A whole NOTIFY request, head and body in one string, with SID and SEQ headers. Its propertyset
// holds two properties, so a reader looking for ExternalIPAddress must skip ConnectionStatus
// first.
inline constexpr char kEvent[] =
    "NOTIFY /evt HTTP/1.1\r\nHOST: 192.168.7.2:49000\r\nCONTENT-TYPE: text/xml; charset=\"utf-8\"\r\n"
    "NT: upnp:event\r\nNTS: upnp:propchange\r\nSID: uuid:sub-1\r\nSEQ: 3\r\nCONTENT-LENGTH: 219\r\n\r\n"
    "<e:propertyset xmlns:e=\"urn:schemas-upnp-org:event-1-0\"><e:property><ConnectionStatus>Connected"
    "</ConnectionStatus></e:property><e:property><ExternalIPAddress>198.51.100.4</ExternalIPAddress>"
    "</e:property></e:propertyset>";

}  // namespace upnp_fixtures
