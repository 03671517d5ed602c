#pragma once
// Reading a dynamic DNS service's HTTP answer: the transport outcome as an
// update status, the meta tags of an HTML answer, the answer patterns, and
// the Basic authorization header of a request.

#include <cstdint>
#include <string>
#include <string_view>

struct CHttpServiceInformation;

namespace http_answer {

// The update status (negative: on hold) of a transfer that ended with this
// error (0: an answer with this HTTP status arrived).
int ResultFromTransport(uint32_t lastError, int httpStatus);

// The "content" of the first meta tag whose "name" is `name` (letter case
// ignored); false when there is none.
bool FindMetaContent(std::wstring_view html, std::wstring_view name, std::wstring& content);

// The status the first matching answer pattern gives (26 when the section
// has no patterns, 22 when none matches).
int ClassifyAnswer(const CHttpServiceInformation& section, std::wstring_view answer);

// "Authorization: Basic ...\r\n\r\n" for the credentials, which are given
// as the bytes sent ("login:password", the login or the password alone);
// empty for empty credentials.
std::wstring BuildBasicAuthorization(std::string_view credentials);
// The credentials text of a login and password: "login:password", the
// login when there is no password, the password when there is no login.
std::wstring BasicCredentials(std::wstring_view login, std::wstring_view password);

}  // namespace http_answer
