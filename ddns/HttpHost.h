#pragma once
// A host of an HTTP service: one GET request built from the service's
// plug-in and the host's values (two when the service asks for a challenge
// first), the answer classified into an update status by the service's
// patterns; or, for a REST service, its lookups and update request
// (CRestUpdate). A copy of the last answer is kept in the cache folder for the
// status sheet ("ResponseFileName").

#include <mutex>
#include <string>

#include "ddns/Host.h"
#include "ddns/QxHttpWebRequest.h"
#include "ddns/RestTransport.h"

class CHttpHost : public CHost, private IRestTransport {
public:
    CHttpHost(CDdnsAccount* parent, std::wstring name);
    ~CHttpHost() override;

    int DoUpdate() override;
    // Wakes the waiting worker and closes the request's handles.
    void Cancel() override;
    // Lets the last answer go before a new update is started.
    bool StartUpdate() override;
    void OnDelete() override;
    // "[HTTP status] " and the text of the last error.
    std::wstring GetErrorText() const override;
    std::wstring GetResponseFilePath() const override;

    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;

    int GetHttpStatus() const { return m_httpStatus; }

private:
    // Sends one GET request; `display` is the URL as debug lines show it.
    bool SendRequest(const std::wstring& url, const std::wstring& display, const std::wstring& headers);
    // Sends any request; debug lines show its display texts.
    bool SendRequest(const CRestCall& call);
    // IRestTransport: one request of a REST update.
    CRestAnswer Send(const CRestCall& call, bool update) override;
    int ResultFromTransport() const;
    void SaveAnswer();
    void DeleteAnswer();
    void DebugLine(const wchar_t* tag, const std::wstring& text);

    CQxHttpWebRequest m_request;
    mutable std::mutex m_answerLock;  // the worker saves the answer, the main thread shows it
    std::wstring m_responseFileName;
    int m_httpStatus = 0;
};
