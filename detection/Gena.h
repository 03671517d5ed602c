#pragma once
// GENA eventing of a UPnP service: subscribing, renewing and cancelling a
// subscription, and reading the event messages the device sends. OS-free.

#include <optional>
#include <string>
#include <string_view>

namespace upnp {

// Requests to a service's event URL; empty when the URL is not a usable
// http:// URL or the callback or SID hold characters that would change the
// request.
std::string BuildSubscribe(std::string_view eventUrl, std::string_view callbackUrl, int seconds);
std::string BuildRenew(std::string_view eventUrl, std::string_view sid, int seconds);
std::string BuildUnsubscribe(std::string_view eventUrl, std::string_view sid);

struct HttpHead;

struct Subscription {
    std::string sid;
    int seconds = 0;  // granted duration; "infinite" reads as a day
};
// The answer to SUBSCRIBE or a renewal: status 200 with a SID and a
// TIMEOUT header. Nothing for a refusal or a malformed answer.
std::optional<Subscription> ParseSubscribeAnswer(const HttpHead& head);

struct EventMessage {
    std::string sid;
    std::string value;  // the variable asked for
};
// A NOTIFY with NT "upnp:event" and NTS "upnp:propchange" whose property
// set holds `variable`. Nothing for any other message.
std::optional<EventMessage> ParseEventMessage(const HttpHead& head, std::string_view body, std::string_view variable);

// What an event listener answers: 200 for an event it read, 412 otherwise.
std::string EventReply(bool accepted);

}  // namespace upnp
