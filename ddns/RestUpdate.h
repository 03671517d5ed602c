#pragma once
// The update of one host by a REST request: the lookups first, each
// filling placeholders from its JSON answer, then the update request; the
// result is the update status (negative: on hold).
//
// Answers are classified by the first answer rule that matches, in file
// order; without one, a transfer failure or an HTTP status other than 2xx
// gives the transport's status, and a 2xx answer succeeds unless the
// request has rules on the answer's content (then it failed).

#include <string>
#include <vector>

#include "ddns/AnswerRule.h"
#include "ddns/RestCall.h"
#include "ddns/RestPlaceholders.h"

class CServiceDefinition;
class IRequestValues;
class IRestTransport;
struct CRestRequest;

class CRestUpdate {
public:
    CRestUpdate(const CServiceDefinition& service, bool dynamic, bool online, IRequestValues& values,
                IRestTransport& transport);

    // A header sent with every request ("Authorization: Basic ...\r\n").
    void SetAuthorization(std::wstring header) { m_authorization = std::move(header); }

    int Run();

    static int Classify(const std::vector<CAnswerRule>& rules, const CRestAnswer& answer);

private:
    // False when a placeholder has no value or a header would break.
    bool BuildCall(const CRestRequest& request, CRestCall& call);

    const CServiceDefinition& m_service;
    const bool m_dynamic;
    CRestPlaceholders m_placeholders;
    IRestTransport& m_transport;
    std::wstring m_authorization;
};
