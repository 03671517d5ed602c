#pragma once
// Gives a network adapter another hardware address: the driver's
// "NetworkAddress" value, then a restart of the adapter's connection so
// that the driver takes it.

#include <string>

class CAdapterConnectoid;

class CAdapterMacAddress {
public:
    explicit CAdapterMacAddress(CAdapterConnectoid& connection) : m_connection(connection) {}

    // address: twelve hexadecimal digits. False when the driver key cannot
    // be found or written (that needs an administrator) or the connection
    // cannot be restarted.
    bool Change(const std::wstring& address);

private:
    bool WriteDriverValue(const std::wstring& address) const;
    bool RestartConnection() const;

    CAdapterConnectoid& m_connection;
};
