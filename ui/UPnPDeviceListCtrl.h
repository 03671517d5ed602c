#pragma once
// The live list of the UPnP Internet gateway devices on the network: it
// runs a search of its own while it lives, adds a row at the top for each
// device that announces itself (replacing the device's earlier row) and
// deletes the row of a device that leaves. The finder's reports reach the
// list as messages posted to its window, so the rows only change on the
// window's thread. While empty, the list says whether it is still
// searching or found nothing.

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "detection/UPnPDeviceFinderFactory.h"

class CUPnPDeviceListCtrl : private IQxUPnPDeviceFinderCallback {
public:
    struct Row {
        std::wstring udn;
        std::wstring host;  // of the presentation URL; empty when none
        std::wstring model;
        std::shared_ptr<IQxUPnPDevice> device;
    };

    explicit CUPnPDeviceListCtrl(UPnPFinderFactory finderFactory = CreateUPnPDeviceFinder);
    CUPnPDeviceListCtrl(const CUPnPDeviceListCtrl&) = delete;
    CUPnPDeviceListCtrl& operator=(const CUPnPDeviceListCtrl&) = delete;
    ~CUPnPDeviceListCtrl() override;

    // Takes over a list view control: columns, full-row selection, and
    // the search for gateway devices.
    void Attach(HWND list);
    // Ends the search and lets go of the control (also done on destruction).
    void Detach();
    // Called after every change of the rows or of the selection made here.
    void SetOnChanged(std::function<void()> onChanged) { m_onChanged = std::move(onChanged); }

    const Row* Selected() const;
    std::size_t RowCount() const { return m_rows.size(); }
    bool IsSearching() const { return m_searching; }

private:
    void DeviceAdded(LONG findHandle, const std::shared_ptr<IQxUPnPDevice>& device) override;
    void DeviceRemoved(LONG findHandle, const std::wstring& udn) override;
    void SearchComplete(LONG findHandle) override;

    static LRESULT CALLBACK ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR self);
    void OnAdded(std::unique_ptr<Row> row);
    void OnRemoved(const std::wstring& udn);
    void DeleteRow(const std::wstring& udn);
    void SelectFirstWhenNone();
    void PaintEmptyText() const;
    void DropPosted();

    UPnPFinderFactory m_finderFactory;
    std::unique_ptr<IQxUPnPDeviceFinder> m_finder;
    LONG m_findHandle = 0;
    HWND m_list = nullptr;
    bool m_searching = true;
    std::vector<Row> m_rows;  // in the list's order
    std::function<void()> m_onChanged;
};
