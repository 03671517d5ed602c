/*
 * Loads every service unless all are already loaded, directly when there is no wait runner,
 * otherwise inside the runner while its wait dialog shows.
 */
#include "ui/ServiceLoading.h"

#include "app/WaitRunner.h"
#include "ddns/DdnsServices.h"
#include "ui/UiResources.h"

void LoadEveryService(CDdnsServices& services, CWaitRunner* wait, HWND owner)
{
    if (services.AreAllServicesLoaded())
        return;
    if (!wait) {
        services.LoadAllServices();
        return;
    }
    wait->Run(owner, IDS_WAIT_LOADING_SERVICES, [&services] {
        services.LoadAllServices();
        return 0u;
    });
}
