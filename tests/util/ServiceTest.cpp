#include "util/Service.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ServiceTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_manager.Open()) << ::GetLastError(); }

    // The RPC service, running: it starts on demand, and a Wine server that
    // was started again has not needed it yet.
    void OpenRunningRpcSs(CService& service)
    {
        ASSERT_TRUE(service.Open(m_manager, L"RpcSs", SERVICE_QUERY_STATUS | SERVICE_QUERY_CONFIG | SERVICE_START))
            << ::GetLastError();
        if (!::StartServiceW(service.GetHandle(), 0, nullptr)) {
            ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));
        }
        ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING, 10000)) << ::GetLastError();
    }

    CSCManager m_manager;
};

TEST_F(ServiceTest, MissingServiceFailsWithItsError)
{
    CService service;
    EXPECT_FALSE(service.Open(m_manager, L"QxNoSuchService"));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SERVICE_DOES_NOT_EXIST));
}

TEST_F(ServiceTest, ReadsEachServicesOwnStartType)
{
    // Wine starts the Plug and Play service automatically and the RPC
    // service on demand.
    const struct {
        const wchar_t* name;
        DWORD startType;
    } cases[] = {
        {L"PlugPlay", SERVICE_AUTO_START},
        {L"RpcSs", SERVICE_DEMAND_START},
    };
    for (const auto& c : cases) {
        CService service;
        ASSERT_TRUE(service.Open(m_manager, c.name)) << ::GetLastError();
        DWORD startType = 0xFFFF;
        ASSERT_TRUE(service.QueryConfig(startType)) << ::GetLastError();
        EXPECT_EQ(startType, c.startType) << testing::PrintToString(std::wstring(c.name));
    }
}

TEST_F(ServiceTest, WaitForStateAnswersAtOnceWhenTheStateHolds)
{
    CService service;
    ASSERT_NO_FATAL_FAILURE(OpenRunningRpcSs(service));
    SERVICE_STATUS status{};
    ASSERT_TRUE(service.QueryStatus(status));
    ASSERT_EQ(status.dwCurrentState, static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_TRUE(service.WaitForState(SERVICE_RUNNING, 0));
}

TEST_F(ServiceTest, WaitForStateTimesOutOnAStateNotReached)
{
    CService service;
    ASSERT_NO_FATAL_FAILURE(OpenRunningRpcSs(service));
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_FALSE(service.WaitForState(SERVICE_STOPPED, 600));
    EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    EXPECT_GE(elapsed, 600u);
    EXPECT_LT(elapsed, 5000u);
}

TEST_F(ServiceTest, WaitForStatePollsUntilTheServiceGetsThere)
{
    // Nothing else in the test prefix uses the print spooler.
    CService service;
    ASSERT_TRUE(service.Open(m_manager, L"Spooler", SERVICE_QUERY_STATUS | SERVICE_START | SERVICE_STOP))
        << ::GetLastError();
    if (!::StartServiceW(service.GetHandle(), 0, nullptr)) {
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SERVICE_ALREADY_RUNNING));
    }
    ASSERT_TRUE(service.WaitForState(SERVICE_RUNNING, 10000)) << ::GetLastError();

    // The service is stopped only after the wait has begun.
    bool reached = false;
    ULONGLONG waited = 0;
    std::thread waiter([&] {
        const ULONGLONG start = ::GetTickCount64();
        reached = service.WaitForState(SERVICE_STOPPED, 10000);
        waited = ::GetTickCount64() - start;
    });
    ::Sleep(500);
    SERVICE_STATUS status{};
    const bool stopped = ::ControlService(service.GetHandle(), SERVICE_CONTROL_STOP, &status);
    waiter.join();
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(reached);
    EXPECT_GE(waited, 500u);
    EXPECT_LT(waited, 5000u);
}

}  // namespace
