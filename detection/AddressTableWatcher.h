#pragma once
// Stands in for the system's address-change notification where it never
// signals (Wine): a low-priority thread reads the IPv4 address table twice
// a second and signals the given event whenever the table differs
// from the last reading, until it is stopped. A reading that fails counts
// as an empty table.

#include <windows.h>

#include <functional>
#include <thread>
#include <vector>

#include "util/UniqueHandle.h"

class CAddressTableWatcher {
public:
    // ms; a change is seen within a second, and an idle program costs
    // little (each reading is a round trip through Wine's server).
    static constexpr DWORD kInterval = 500;

    // One entry per address: interface index, address, mask (any order).
    struct Row {
        DWORD interfaceIndex;
        DWORD address;
        DWORD mask;
        bool operator==(const Row&) const = default;
        bool operator<(const Row& other) const;
    };
    using Reader = std::function<std::vector<Row>()>;

    explicit CAddressTableWatcher(Reader reader);
    CAddressTableWatcher(const CAddressTableWatcher&) = delete;
    CAddressTableWatcher& operator=(const CAddressTableWatcher&) = delete;
    ~CAddressTableWatcher();

    // Starts watching for the event (not owned); false when the thread
    // cannot be made.
    bool Start(HANDLE event);
    void Stop();

    // Whether the system's notification is known never to signal here.
    static bool IsNotificationBroken();

private:
    void Run(HANDLE event);
    std::vector<Row> Read() const;

    Reader m_reader;
    UniqueKernelHandle m_stop;
    std::thread m_thread;
};
