#pragma once
// A router's status page read over HTTP: a model of "routers.cfg" or any
// page the user names. The credentials go in Basic authorization, or in
// the URL when the router wants them there.
//
// Its settings are read by the detection thread and changed by its
// assistant on the main thread; they are kept under a lock of their own.

#include <mutex>
#include <string>

#include "detection/Gateway.h"

class IFieldWalker;

class CHttpGateway : public CGateway {
public:
    struct Settings {
        int id = 0;                 // router model, 0 for a page of the user's
        std::wstring device;        // the model's name, empty for a page of the user's
        std::wstring url;           // the whole page URL
        std::wstring header;        // extra request lines; "%login", "%password"
        std::wstring login;
        std::wstring password;
        bool clearTextAuth = false; // credentials in the URL, no header
    };

    explicit CHttpGateway(CConnectoid* owner);

    bool IsEditable() const override { return true; }
    // The router's address is private (a name is looked up).
    bool IsLocal() const override;
    bool NeedsPolling() const override { return true; }
    void Detect(bool acceptPrivate, const std::wstring& exclusions) override;
    // "HTTP Gateway @ host", then the name on a second line.
    std::wstring GetDescription() const override;
    // The host of the page URL.
    std::wstring GetAddressText() const override;
    bool Initialize() override { return true; }
    void Uninitialize() override {}
    // The model's name, or "(Custom detection script)".
    std::wstring GetName() const override;
    int RunWizard(HWND parent) override { return RunOwnWizard(parent); }
    void LoadFromRegistry() override;
    bool SaveToRegistry() const override;
    void LoadFromFile(const CIniFile& file) override;
    void SaveToFile(CIniFile& file) const override;

    Settings GetSettings() const;
    void SetSettings(Settings settings);

    // The request Detect sends: the page URL and the header lines.
    static std::wstring RequestUrl(const Settings& settings);
    static std::wstring RequestHeader(const Settings& settings);

private:
    static void ListFields(IFieldWalker& fields, Settings& settings);

    mutable std::mutex m_settingsLock;
    Settings m_settings;
};
