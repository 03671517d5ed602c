#pragma once
// Resource numbers of the sheets and the assistant of the dynamic DNS services, accounts and hosts.
