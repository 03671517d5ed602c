#pragma once
// Resource numbers of the sheets and the assistant of the DNS servers and zones, the identity and the information sheets.
