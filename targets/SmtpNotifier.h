#pragma once
// The error report by e-mail: after a pass in which updates failed, one
// message through the default SMTP account of the current identity to every
// report address, listing each connection with failed items and, for each,
// its name, address and status.

#include <string>
#include <vector>

#include "targets/Notifier.h"
#include "targets/SMTP.h"
#include "targets/SMTPMessage.h"

class CItem;
class CItemServices;

class CSmtpNotifier : public CNotifier {
public:
    // tree: any item of the profile (the report covers its current
    // identity); services: the engine's (log, connections, clock).
    CSmtpNotifier(CItem& tree, CItemServices& services, std::vector<CSMTPAddress> recipients, PostDone postDone);
    ~CSmtpNotifier() override;

    // Nothing (false) without a default SMTP account or without failed
    // items; otherwise the report goes out from a worker.
    bool Notify() override;
    // Logs "Sending of an error notification to ..." (and, with the debug
    // switch, the server's answer).
    void OnComplete() override;
    void Cancel() override { m_client.Cancel(); }

    // The report of the current identity's failed items; empty when none failed.
    std::wstring BuildReport() const;
    const CSMTPMessage& GetMessage() const { return m_message; }
    const CSMTP& GetClient() const { return m_client; }
    bool WasSent() const { return m_sent; }

protected:
    void Send() override;

private:
    CItem& m_tree;
    CItemServices& m_services;
    std::vector<CSMTPAddress> m_recipients;
    CSMTPMessage m_message;
    CSMTP m_client;
    bool m_sent = false;
};
