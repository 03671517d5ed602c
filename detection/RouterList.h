#pragma once
// "routers.cfg": the router models whose status page shows the external
// address. Section "Routers" lists the models ("ID = SectionName"); each
// model's own section holds the page path ("URL", required), extra request
// header lines ("Header"), how credentials are sent ("Auth"), and the
// router's usual address and port ("IP", "Port").
//
// Read each time the router page of the HTTP gateway assistant opens; it
// needs no operating system.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class CInfFile;

class CRouterList {
public:
    // How a router wants the user's credentials.
    enum Auth : int { kAuthNone = 0, kAuthClearText = 1, kAuthBasic = 2 };

    struct Router {
        int id = 0;                 // the key of its line in "Routers" (0: not a number)
        std::wstring name;          // its section, also the name shown
        std::wstring url;           // page path, always beginning with "/"
        std::wstring header;        // extra request header lines, may be empty
        std::uint32_t ip = kDefaultIp;  // host order
        int port = kDefaultPort;
        int auth = kAuthBasic;      // any value but 0 and 1 means Basic
    };

    static constexpr std::uint32_t kDefaultIp = 0xC0A80101;  // 192.168.1.1
    static constexpr int kDefaultPort = 80;

    // Reads the file; a file that cannot be read gives an empty list
    // (false). Models without a page path are left out.
    bool LoadRouters(const std::filesystem::path& path);
    void LoadRouters(CInfFile& file);

    const std::vector<Router>& GetRouters() const { return m_routers; }
    // The model with this ID; null for none (and for 0, a custom page).
    const Router* Find(int id) const;

private:
    std::vector<Router> m_routers;
};
