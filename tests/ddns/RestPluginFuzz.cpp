// Feeds arbitrary plug-in files to the plug-in reader and, when one reads as
// a REST service, runs its update against answers made of the same bytes:
// lookups, placeholders and answer rules meet hostile files and answers.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ddns/InfFile.h"
#include "ddns/PluginVersion.h"
#include "ddns/RestTransport.h"
#include "ddns/RestUpdate.h"
#include "ddns/ServiceDefinition.h"
#include "tests/ddns/FakeRequestValues.h"

namespace {

class EchoTransport : public IRestTransport {
public:
    explicit EchoTransport(std::string body) : m_body(std::move(body)) {}
    CRestAnswer Send(const CRestCall& call, bool) override
    {
        // Nothing a value holds may reach a header line of its own.
        for (size_t at = call.headers.find(L'\n'); at != std::wstring::npos; at = call.headers.find(L'\n', at + 1))
            if (at == 0 || call.headers[at - 1] != L'\r')
                std::abort();
        return {0, 200 + static_cast<int>(m_body.size() % 300), m_body};
    }

private:
    std::string m_body;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CInfFile file;
    if (!file.Parse(CInfFile::Decode({data, size})))
        return 0;
    CServiceDefinition definition;
    if (!definition.Load(file, MakePluginVersion(9, 0, 0, 0)) || !definition.httpDynamic.rest)
        return 0;
    FakeRequestValues values;
    values.variables = {{param_kind::kPassword, L"p\"w\r\nX: 1"}, {param_kind::kIpAddress, L"1.2.3.4"},
                        {param_kind::kDnsName, L"home.example.org"}, {param_kind::kDomain, L"example.org"}};
    EchoTransport transport(std::string(reinterpret_cast<const char*>(data), size));
    CRestUpdate update(definition, true, true, values, transport);
    const int result = update.Run();
    if (result < -26 || result > 26)
        std::abort();
    return 0;
}
