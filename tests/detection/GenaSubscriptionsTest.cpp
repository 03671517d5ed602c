// The event subscriptions against a device played on 127.0.0.1: the
// SUBSCRIBE request, renewal before the granted time ends, a new
// subscription when a renewal is refused, the end of events when the
// device refuses them, and the events themselves.

#include "detection/GenaSubscriptions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "detection/IQxUPnPServiceCallback.h"
#include "detection/SsdpService.h"
#include "detection/UPnPHttp.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/Winsock.h"

namespace {

using namespace std::chrono_literals;

// The device's event URL: answers SUBSCRIBE (new or renewal) as told, and
// records the requests.
class EventDevice {
public:
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(m_server.Port()) + "/evt"; }
    // A copy is returned under the lock, because Serve adds requests from the server's side while
    // the test reads.
    std::vector<std::string> Requests()
    {
        std::lock_guard guard(m_lock);
        return m_requests;
    }
    // The answers set here apply only to later requests; new subscriptions and renewals get
    // separate statuses.
    void Answer(int newStatus, int renewStatus, int seconds)
    {
        std::lock_guard guard(m_lock);
        m_newStatus = newStatus;
        m_renewStatus = renewStatus;
        m_seconds = seconds;
    }

private:
    void Serve(SOCKET client)
    {
        std::string received;
        char buffer[2048];
        // Bytes are read until a whole head parses. If the client closes the connection or recv
        // fails, no answer is sent.
        while (!upnp::ParseHttpHead(received)) {
            const int n = recv(client, buffer, sizeof buffer, 0);
            if (n <= 0)
                return;
            received.append(buffer, static_cast<size_t>(n));
        }
        const auto head = upnp::ParseHttpHead(received);
        std::string answer;
        {
            std::lock_guard guard(m_lock);
            m_requests.push_back(received);
            // A request with a SID header is a renewal: it gets the renewal status and its own SID
            // echoed back. A new subscription gets "uuid:sub-N", numbered from 1, so the first one
            // is uuid:sub-1. The number also advances for subscriptions that are refused.
            const bool renewal = head->Header("SID").has_value();
            const int status = renewal ? m_renewStatus : m_newStatus;
            const std::string sid = renewal ? *head->Header("SID") : "uuid:sub-" + std::to_string(++m_count);
            answer = "HTTP/1.1 " + std::to_string(status) + " X\r\nSID: " + sid + "\r\nTIMEOUT: Second-" +
                     std::to_string(m_seconds) + "\r\nContent-Length: 0\r\n\r\n";
        }
        send(client, answer.data(), static_cast<int>(answer.size()), 0);
    }

    std::mutex m_lock;
    std::vector<std::string> m_requests;
    int m_newStatus = 200;
    int m_renewStatus = 200;
    int m_seconds = 1800;
    int m_count = 0;
    // Declared last, so every field that Serve uses is constructed before the server can call it
    // and still exists while the server is destroyed.
    CLoopbackServer m_server{[this](SOCKET client) { Serve(client); }};
};

struct Recorder : IQxUPnPServiceCallback {
    void StateVariableChanged(IQxUPnPService&, const std::wstring& name, const std::wstring& value) override
    {
        changes.push_back(name + L"=" + value);
    }
    void ServiceInstanceDied(IQxUPnPService&) override { ++died; }
    std::vector<std::wstring> changes;
    int died = 0;
};

// Winsock comes first, so sockets work before the device's server starts. The subscriptions are
// built with the unsignalled manual-reset cancel event. The service is made in the constructor
// body because it needs the device's URL.
struct Fixture {
    Fixture()
    {
        upnp::ServiceInfo info;
        info.serviceType = "urn:schemas-upnp-org:service:WANIPConnection:1";
        info.controlUrl = device.Url();
        info.eventSubUrl = device.Url();
        service = std::make_shared<CSsdpService>(info, "uuid:dev", std::weak_ptr<ISsdpServiceHost>());
    }
    // Renews what is due until the device saw that many requests.
    bool RenewUntil(std::size_t requests, std::chrono::milliseconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (device.Requests().size() < requests) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            // The wait returned by RenewDue is honoured but capped at 50 ms, so the loop notices
            // new requests quickly. The result is false only if the limit passes first.
            const DWORD wait = subscriptions.RenewDue();
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min<DWORD>(wait, 50)));
        }
        return true;
    }

    Winsock winsock;
    UniqueKernelHandle cancel{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    EventDevice device;
    std::shared_ptr<CSsdpService> service;
    Recorder recorder;
    CGenaSubscriptions subscriptions{cancel.get()};
};

TEST(GenaSubscriptions, RenewsBeforeTheGrantedTimeEnds)
{
    Fixture f;
    f.device.Answer(200, 200, 2);
    ASSERT_EQ(f.subscriptions.Subscribe(f.service, &f.recorder), S_OK);
    // A second Subscribe for the same service and callback sends nothing.
    ASSERT_EQ(f.subscriptions.Subscribe(f.service, &f.recorder), S_OK);  // once per service and callback
    const auto requests = f.device.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_NE(requests[0].find("CALLBACK: <http://127.0.0.1:"), std::string::npos) << requests[0];
    EXPECT_NE(requests[0].find("NT: upnp:event"), std::string::npos);

    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(f.RenewUntil(2, 3s));
    // With a granted TIMEOUT of 2 seconds, the renewal carrying SID uuid:sub-1 must arrive within
    // 1.9 seconds.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1900ms) << "renewed before the 2 s ran out";
    EXPECT_NE(f.device.Requests()[1].find("SID: uuid:sub-1"), std::string::npos);
    EXPECT_EQ(f.recorder.died, 0);
}

TEST(GenaSubscriptions, ARefusedRenewalSubscribesAnewAndARefusalEndsTheEvents)
{
    Fixture f;
    f.device.Answer(200, 412, 1);
    ASSERT_EQ(f.subscriptions.Subscribe(f.service, &f.recorder), S_OK);
    // Request 1 subscribes, request 2 is the refused renewal of uuid:sub-1, and request 3
    // subscribes again with a CALLBACK header. The callback hears no death.
    ASSERT_TRUE(f.RenewUntil(3, 3s));
    const auto requests = f.device.Requests();
    EXPECT_NE(requests[1].find("SID: uuid:sub-1"), std::string::npos);
    EXPECT_NE(requests[2].find("CALLBACK:"), std::string::npos) << "a new subscription after the refusal";
    EXPECT_EQ(f.recorder.died, 0);

    f.device.Answer(412, 412, 1);
    // Now the renewal (request 4) and the new subscription (request 5) are both refused. That ends
    // the events: the callback hears of one death, and nothing is left to renew.
    ASSERT_TRUE(f.RenewUntil(5, 3s));
    EXPECT_EQ(f.recorder.died, 1);
    EXPECT_EQ(f.subscriptions.RenewDue(), INFINITE) << "nothing left to renew";

    Fixture refused;
    refused.device.Answer(500, 500, 1);
    // A refused first subscription makes Subscribe fail and also reports a death, once.
    EXPECT_TRUE(FAILED(refused.subscriptions.Subscribe(refused.service, &refused.recorder)));
    EXPECT_EQ(refused.recorder.died, 1);
}

TEST(GenaSubscriptions, EventsOfTheSubscriptionReachTheCallback)
{
    Fixture f;
    ASSERT_EQ(f.subscriptions.Subscribe(f.service, &f.recorder), S_OK);
    const std::string request = f.device.Requests().at(0);
    const std::size_t portStart = request.find("CALLBACK: <http://127.0.0.1:") + 28;
    const int port = std::stoi(request.substr(portStart, request.find('/', portStart) - portStart));

    // The device's NOTIFY; answers what the listener replied.
    auto notify = [&](const std::string& sid, const std::string& body) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<u_short>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        const std::string message = "NOTIFY /event/1 HTTP/1.1\r\nNT: upnp:event\r\nNTS: upnp:propchange\r\nSID: " + sid +
                                    "\r\nSEQ: 1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
        send(s, message.data(), static_cast<int>(message.size()), 0);
        // The test drives the listener itself: it waits up to 2 seconds for the listener's event,
        // calls OnListenerReady, and only then reads the reply.
        WaitForSingleObject(f.subscriptions.ListenerEvent(), 2000);
        f.subscriptions.OnListenerReady();
        char reply[256] = {};
        const int n = recv(s, reply, sizeof reply - 1, 0);
        closesocket(s);
        // A failed or empty recv gives an empty string.
        return std::string(reply, n > 0 ? static_cast<size_t>(n) : 0);
    };
    const std::string address =
        "<e:propertyset xmlns:e=\"urn:schemas-upnp-org:event-1-0\"><e:property><ExternalIPAddress>81.2.3.9"
        "</ExternalIPAddress></e:property></e:propertyset>";
    EXPECT_EQ(notify("uuid:sub-1", address).substr(0, 12), "HTTP/1.1 200");
    EXPECT_EQ(f.recorder.changes, std::vector<std::wstring>{L"ExternalIPAddress=81.2.3.9"});

    // Other variables are acknowledged without a change; unknown SIDs are refused.
    EXPECT_EQ(notify("uuid:sub-1", "<e:propertyset xmlns:e=\"x\"><e:property><A>1</A></e:property></e:propertyset>")
                  .substr(0, 12),
              "HTTP/1.1 200");
    EXPECT_EQ(notify("uuid:other", address).substr(0, 12), "HTTP/1.1 412");
    EXPECT_EQ(f.recorder.changes.size(), 1u);

    // The device left: its events are no longer heard.
    f.subscriptions.DropDevice("uuid:dev");
    // After the device behind "uuid:dev" is dropped, its former subscription uuid:sub-1 is refused
    // with 412.
    EXPECT_EQ(notify("uuid:sub-1", address).substr(0, 12), "HTTP/1.1 412");
}

}  // namespace
